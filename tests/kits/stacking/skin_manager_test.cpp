/*
 * Checks a skin shop from the stored ownership and selection to what the player sees. The
 * constructor hands the flow scene a builder for the shop, its panel and two models. Tests fill
 * the store first and then call Begin, since the manager reads ownership, selection and money at
 * the start. A selection or purchase then has to reach the store, the shop buttons, the badge and
 * every model, and the helpers read those results back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flow_scene.h"
#include "engine/render_data.h"
#include "kits/stacking/skin_manager.h"
#include "kits/stacking/skin_setup.h"
#include "kits/stacking/skin_shop_listener.h"

using namespace game;
using flowtest::FlowTest;

namespace {

// Stands in for the crowd's leader.
class ColorBadge final : public eng::Component {
 public:
  void SetDisplayColor(eng::vec4 color) { shown.push_back(color); }
  // Keeps every colour in the order received, so the last entry is the one on display.
  std::vector<eng::vec4> shown;
};

// Only red differs between skins, 0.1 for skin 0 and 0.4 for skin 3, so red alone tells them
// apart.
eng::vec4 Shade(int i) { return eng::vec4(0.1f * static_cast<float>(i + 1), 0.2f, 0.3f, 1); }

constexpr int kPrice = 50;

// The flow scene with a shop of four skins (names "s0".."s3"), a closed shop panel, and two models
// of 9 children each (the second with a trail on every child).
class SkinManagerTest : public FlowTest {
 protected:
  SkinManagerTest() {
    scene.extra = [](eng::World& w) {
      eng::SceneObject* canvas = w.Find("Canvas");
      eng::SceneObject* managers = w.CreateObject("SkinShop");
      auto* skins = managers->AddComponent<SkinManager>();
      skins->skinPrice = kPrice;
      skins->lockerImage = "locked";
      eng::Ref<ColorBadge> leader = w.CreateObject("Leader")->AddComponent<ColorBadge>();
      // Holds a Ref and tests it on each call, because the leader may be destroyed while the
      // manager still has this callback.
      skins->formationManager = [leader](eng::vec4 c) {
        if (leader) leader->SetDisplayColor(c);
      };
      eng::SceneObject* panel = w.CreateObject("ShopPanel", canvas);
      panel->AddComponent<eng::RectTransform>();
      panel->AddComponent<SkinShopListener>();
      // Skin, button and outline are added in the same pass, so one index means the same skin in
      // all three lists.
      for (int i = 0; i < 4; ++i) {
        skins->skins.push_back({"s" + std::to_string(i), "icon" + std::to_string(i), false, Shade(i)});
        eng::SceneObject* b = w.CreateObject("Skin" + std::to_string(i), panel);
        b->AddComponent<eng::RectTransform>();
        b->AddComponent<eng::Image>();
        skins->skinShopButtons.push_back(b->AddComponent<eng::Button>());
        skins->skinShopOutlines.push_back(b->AddComponent<eng::Outline>());
      }
      eng::SceneObject* buy = w.CreateObject("Buy", panel);
      buy->AddComponent<eng::RectTransform>();
      buy->AddComponent<eng::Image>();
      skins->buySkinBtn = buy->AddComponent<eng::Button>();
      skins->buySkinBtn->onClick.Subscribe([] { SkinManager::instance->UnlockNewSkin(); });
      skins->whiteText = w.CreateObject("Label", buy)->AddComponent<eng::Text>();
      skins->dollarText = w.CreateObject("Price", buy)->AddComponent<eng::Text>();
      skins->attentionIcon = w.CreateObject("Attention", canvas);
      panel->SetActive(false);
      for (int m = 0; m < 2; ++m) {
        eng::SceneObject* model = w.CreateObject("Model" + std::to_string(m));
        // There are more children than the four skins, so wearing a skin must also switch off the
        // children that belong to no skin.
        for (int i = 0; i < 9; ++i) {
          eng::SceneObject* skin = w.CreateObject("Look" + std::to_string(i), model);
          // The alpha of 0.2 differs on purpose from the alpha of 1 that GetTrailColor is expected
          // to return.
          if (m == 1) skin->AddComponent<eng::TrailRenderer>()->color = eng::vec4(Shade(i).r, 0, 0, 0.2f);
        }
        model->AddComponent<SkinSetup>();
      }
    };
  }
  static SkinManager& skins() { return *SkinManager::instance; }
  ColorBadge& badge() const { return *world.FindObjectOfType<ColorBadge>(); }
  eng::Image& ButtonImage(int k) const { return *skins().skinShopButtons[k]->gameObject()->GetComponent<eng::Image>(); }
  // Activating the panel is all it takes: the listener on it opens the shop at once, and a test
  // may check the refreshed buttons without running a frame.
  void OpenShop() {
    world.ForEachObject([](eng::SceneObject& o) {
      if (o.name == "ShopPanel") o.SetActive(true);
    });
  }
  // Indexes of the active children of every model.
  std::vector<std::vector<int>> Worn() const {
    std::vector<std::vector<int>> out;
    world.ForEachObject([&](eng::SceneObject& o) {
      // SkinSetup tells the models from all other objects. Each model adds one list, so a
      // destroyed model shortens the result.
      if (!o.GetComponent<SkinSetup>()) return;
      std::vector<int> on;
      for (int i = 0; i < o.childCount(); ++i)
        if (o.GetChild(i)->activeSelf()) on.push_back(i);
      out.push_back(on);
    });
    return out;
  }
  using Worn2 = std::vector<std::vector<int>>;
};

}  // namespace

TEST_F(SkinManagerTest, FirstRunWearsTheFreeSkinAndShowsTheOthersLocked) {
  Begin();
  EXPECT_EQ(skins().GetCurrentSkinIndex(), 0);
  EXPECT_TRUE(skins().skins[0].unlocked);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(skins().skins[i].unlocked);
  // Skin 0 is worn by default without being written; the key appears only once a skin has been
  // bought or selected.
  EXPECT_FALSE(store.HasKey("CurrentSkin"));
  EXPECT_EQ(ButtonImage(0).sprite, "icon0");
  EXPECT_EQ(ButtonImage(0).color.a, 1);
  EXPECT_EQ(ButtonImage(2).sprite, "locked");
  EXPECT_EQ(ButtonImage(2).color, eng::vec4(1, 1, 1, 0.5f));
  EXPECT_EQ(badge().shown.back(), Shade(0));
  EXPECT_EQ(Worn(), (Worn2{{0}, {0}}));
  EXPECT_FALSE(skins().attentionIcon->activeSelf()) << "no money, no attention";
}

TEST_F(SkinManagerTest, UnlockWithExactlyThePriceBuysSelectsAndStoresOneSkin) {
  // Exactly the price is the boundary: it must be enough to buy, and it leaves a balance of 0.
  store.SetInt("Money", kPrice);
  Begin();
  EXPECT_TRUE(skins().attentionIcon->activeSelf());
  OpenShop();
  EXPECT_FALSE(skins().attentionIcon->activeSelf());
  EXPECT_TRUE(skins().buySkinBtn->interactable);
  EXPECT_EQ(skins().dollarText->color, skins().dollarEnabled);
  skins().UnlockNewSkin();
  EXPECT_EQ(MoneyManager::instance->Money(), 0);
  // The test does not assume which locked skin the purchase picks and reads it from the selection.
  // The assertion after it stops the test before an unsuitable value is used as an index.
  const int bought = skins().GetCurrentSkinIndex();
  ASSERT_GE(bought, 1);
  EXPECT_TRUE(skins().skins[bought].unlocked);
  EXPECT_EQ(store.GetInt("Skin" + std::to_string(bought)), 1);
  EXPECT_EQ(store.GetInt("CurrentSkin"), bought);
  int owned = 0;
  // Adds the flags as 0 or 1; the result must be 2, the free skin and the bought one.
  for (const SkinItem& s : skins().skins) owned += s.unlocked;
  EXPECT_EQ(owned, 2);
  EXPECT_EQ(ButtonImage(bought).sprite, "icon" + std::to_string(bought));
  EXPECT_EQ(skins().skinShopOutlines[bought]->effectDistance, eng::vec2(4));
  EXPECT_EQ(skins().skinShopOutlines[0]->effectDistance, eng::vec2(2));
  EXPECT_FALSE(skins().buySkinBtn->interactable) << "the wallet is empty now";
  EXPECT_EQ(skins().whiteText->color, skins().whiteTextDisabled);
  EXPECT_EQ(badge().shown.back(), Shade(bought));
  EXPECT_EQ(Worn(), (Worn2{{bought}, {bought}}));
  skins().SelectSkin(0);
  EXPECT_EQ(Worn(), (Worn2{{0}, {0}}));
}

TEST_F(SkinManagerTest, WithEverySkinOwnedAnUnlockChargesAndChangesNothing) {
  for (int i = 1; i < 4; ++i) store.SetInt("Skin" + std::to_string(i), 1);
  store.SetInt("CurrentSkin", 3);
  store.SetInt("Money", 500);
  Begin();
  OpenShop();
  world.Frame(kDt);
  // The button stays enabled with nothing left to sell, so UnlockNewSkin itself has to refuse
  // before it takes any money.
  EXPECT_TRUE(skins().buySkinBtn->interactable);
  skins().UnlockNewSkin();
  EXPECT_EQ(MoneyManager::instance->Money(), 500);
  EXPECT_EQ(skins().GetCurrentSkinIndex(), 3);
}

// A stored selection reads only as an owned skin; anything else wears skin 0.
TEST_F(SkinManagerTest, StoredSelectionIsClampedToAnOwnedSkin) {
  struct Case {
    int stored;
    bool skin2Owned;
    int worn;
  };
  // An unusable index falls back to 0, not to the nearest skin: 99 does not become 3, even though
  // skin 2 is owned.
  const Case cases[] = {{2, true, 2}, {2, false, 0}, {99, true, 0}, {-1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store.DeleteAll();
    store.SetInt("CurrentSkin", c.stored);
    if (c.skin2Owned) store.SetInt("Skin2", 1);
    Begin();
    EXPECT_EQ(skins().GetCurrentSkinIndex(), c.worn);
    EXPECT_EQ(Worn(), (Worn2{{c.worn}, {c.worn}})) << "on every model only that child is active";
  }
}

TEST_F(SkinManagerTest, ALockedOrUnknownSkinCannotBeSelectedAndAButtonSelectsItsSkin) {
  store.SetInt("Skin1", 1);
  Begin();
  // Skin 2 exists but is locked; 7 and -1 lie outside the four skins. All three calls must leave
  // the selection alone.
  skins().SelectSkin(2);
  skins().SelectSkin(7);
  skins().SelectSkin(-1);
  EXPECT_EQ(skins().GetCurrentSkinIndex(), 0);
  // Works while the shop panel is still closed, so the buttons must be connected at the start and
  // not on opening.
  skins().skinShopButtons[1]->onClick.Invoke();
  EXPECT_EQ(skins().GetCurrentSkinIndex(), 1);
  EXPECT_EQ(store.GetInt("CurrentSkin"), 1);
}

TEST_F(SkinManagerTest, TrailColourOfTheWornSkinAndModelsThatGoFirst) {
  store.SetInt("Skin2", 1);
  store.SetInt("CurrentSkin", 2);
  Begin();
  std::vector<SkinSetup*> models;
  world.ForEachObject([&](eng::SceneObject& o) {
    if (auto* s = o.GetComponent<SkinSetup>()) models.push_back(s);
  });
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[1]->GetTrailColor(), eng::vec4(Shade(2).r, 0, 0, 1));
  EXPECT_EQ(models[0]->GetTrailColor(), eng::vec4(1)) << "no trail: white";
  // The models follow skin changes, so a change after one is gone must reach only the survivor.
  // The frame lets the destruction take effect first.
  world.Destroy(models[0]->gameObject());
  world.Frame(kDt);
  skins().SelectSkin(0);
  EXPECT_EQ(Worn(), (Worn2{{0}}));
}

TEST(SkinManagerWithoutSkinsTest, AnEmptyShopSelectsAndSellsNothing) {
  eng::LogCapture log;
  // Declared before the world, which keeps a pointer to it, so the store is destroyed after the
  // world.
  eng::MemoryPrefStore store;
  eng::World world;
  world.SetPrefs(&store);
  eng::SceneObject* managers = world.CreateObject("Managers");
  managers->AddComponent<SaveLoadManager>();
  managers->AddComponent<MoneyManager>();
  auto* skins = managers->AddComponent<SkinManager>();
  int changes = 0;
  // Subscribed before the first frame, so a notification sent during start-up would be counted
  // too.
  skins->SubscribeToSkinChange([&] { ++changes; });
  world.Frame(0.02f);
  // Gives the wallet something to lose, so that an unlock that charged without having a skin to
  // sell would show.
  MoneyManager::instance->ChangeMoney(1000);
  skins->SelectSkin(0);
  skins->UnlockNewSkin();
  skins->SkinShopOpen();
  EXPECT_EQ(MoneyManager::instance->Money(), 1000);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(log.Contains("SkinManager has no skins"));
}
