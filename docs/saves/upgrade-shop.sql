-- A player after the tutorial with all three shops built, 140 money and the speed upgrade at level 3.
CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL);
INSERT INTO prefs VALUES('TutorialStage','int',7),('ResourceShop','int',1),('UpgradeShop','int',1),('AlienShop','int',1),
  ('Money','int',140),('Upgrade Movement','int',2);
