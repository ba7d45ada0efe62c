-- A player after the tutorial with all three shops built and an alien miner hired at level 4.
CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL);
INSERT INTO prefs VALUES('TutorialStage','int',7),('ResourceShop','int',1),('UpgradeShop','int',1),('AlienShop','int',1),
  ('Money','int',40),('Alien Miner','int',3);
