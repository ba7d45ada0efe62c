/*
 * Runs the resource shop inside a loaded scene and checks what a sale, or a refused one, does to
 * the inventory, the wallet and the preference store. The fixture marks the shop as built before
 * the scene loads, and Open then brings up its panel. Sales go in either through Interact or
 * through a button click. The last test makes a sale in a forked process over a store on disk and
 * reads that store after the process is killed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "building_scene.h"

using game::ResourceType;

namespace {

// The resource shop stands (stage 7, stored as built). Offers: 10 coal for 10, 10 iron for 15,
// 5 batteries for 20.
class ShopTest : public test_buildings::BuildingTest {
 protected:
  ShopTest() { store.SetInt("ResourceShop", 1); }
  void Open() {
    Begin();
    world.Frame(kDt);  // the shop's first frame takes its panel
    resourceShop().EnableUI(true);
  }
  static eng::Button& button(int i) { return *offerButton(i).GetComponent<eng::Button>(); }
  static game::ShopButtonSetup& setup(int i) { return *offerButton(i).GetComponent<game::ShopButtonSetup>(); }
  // Swaps in a new properties object instead of editing the shared one. The tests call EnableUI
  // again afterwards so that the buttons take up the change.
  static void SetOffer(int i, int amount, int price) {
    resourceShop().items[static_cast<std::size_t>(i)].properties =
        std::make_shared<game::ShopItemProperties>(game::ShopItemProperties{ResourceType::Coal, amount, price, "", ""});
  }
};

TEST_F(ShopTest, TheButtonsShowTheOffers) {
  Open();
  EXPECT_TRUE(game::UIManager::instance->GetShopUI(0)->activeSelf());
  EXPECT_EQ(setup(1).sellText->text, "10");
  EXPECT_EQ(setup(1).sellIcon->sprite, "Iron Icon");
  EXPECT_EQ(setup(1).getText->text, "15");
  EXPECT_EQ(setup(1).getIcon->sprite, "Money Icon");
  EXPECT_EQ(setup(2).sellText->text, "5");
  EXPECT_EQ(resourceShop().items[2].uiReference.get(), &offerButton(2));
  resourceShop().EnableUI(false);
  EXPECT_FALSE(game::UIManager::instance->GetShopUI(0)->activeSelf());
}

TEST_F(ShopTest, ExactlyTheAmountSellsAndIsSavedAtOnce) {
  Open();
  Give(ResourceType::Coal, 10);
  RunSeconds(0.6);
  int fired = 0;
  resourceShop().items[0].triggerAction.Subscribe([&] { ++fired; });
  // No frame runs between this call and the checks, so the whole sale has to finish inside it.
  resourceShop().Interact(0);
  EXPECT_EQ(inventory().GetCount(ResourceType::Coal), 0);
  EXPECT_EQ(money(), 10);
  EXPECT_EQ(fired, 1);
  // Both halves of the sale are in the store before anything else happens.
  EXPECT_EQ(store.GetInt("Money", -1), 10);
  EXPECT_EQ(store.GetInt("Coal", -1), 0);
}

TEST_F(ShopTest, OneUnitFewerChangesNothing) {
  Open();
  Give(ResourceType::Battery, 4);
  resourceShop().Interact(2);
  EXPECT_EQ(inventory().GetCount(ResourceType::Battery), 4);
  EXPECT_EQ(money(), 0);
  EXPECT_FALSE(store.HasKey("Money"));
}

TEST_F(ShopTest, OpeningTwiceThenOneTapSellsOnce) {
  Open();
  resourceShop().EnableUI(true);
  Give(ResourceType::Iron, 30);
  // 30 iron would cover three sales, so a click handled twice would leave 10 iron and 30 money,
  // not 20 and 15.
  button(1).onClick.Invoke();
  EXPECT_EQ(inventory().GetCount(ResourceType::Iron), 20);
  EXPECT_EQ(money(), 15);
}

TEST_F(ShopTest, AnOfferForNothingIsDisabled) {
  Open();
  SetOffer(0, 0, 50);
  SetOffer(1, -3, 50);
  resourceShop().items[2].properties.reset();
  resourceShop().EnableUI(true);
  // Five coal would satisfy a plain count check against an amount of 0 or -3, so the refusal has
  // to come from the amount itself.
  Give(ResourceType::Coal, 5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(button(i).interactable) << i;
    resourceShop().Interact(i);
  }
  EXPECT_EQ(money(), 0);
  EXPECT_EQ(inventory().GetCount(ResourceType::Coal), 5);
  // A mended offer is sold again after the next opening.
  SetOffer(0, 5, 7);
  resourceShop().EnableUI(true);
  EXPECT_TRUE(button(0).interactable);
  button(0).onClick.Invoke();
  EXPECT_EQ(money(), 7);
}

TEST_F(ShopTest, OfferIndexesAreChecked) {
  Open();
  Give(ResourceType::Coal, 20);
  log.Clear();
  resourceShop().Interact(-1);
  resourceShop().Interact(3);
  EXPECT_EQ(money(), 0);
  EXPECT_EQ(log.CountContaining("has no offer"), 2);
}

TEST_F(ShopTest, MoreOffersThanButtonsShowsWhatFits) {
  Begin();
  game::ShopItem extra;
  extra.properties = resourceShop().items[0].properties;
  resourceShop().items.push_back(extra);
  resourceShop().EnableUI(true);
  EXPECT_TRUE(log.Contains("has 3 buttons for 4 offers"));
  EXPECT_FALSE(resourceShop().items[3].uiReference);
  Give(ResourceType::Coal, 10);
  resourceShop().Interact(3);  // still sold from code
  EXPECT_EQ(money(), 10);
}

}  // namespace

namespace {

// A kill right after a sale: the store holds the money and the lower count together.
TEST_F(ShopTest, AKillRightAfterASaleKeepsTheMoneyAndTheLowerCount) {
  char pattern[] = "/tmp/shop_kill_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/prefs.sqlite";
  {
    // This handle is closed at the end of the block, before the fork, so the child does not
    // inherit an open database.
    auto s = eng::OpenPrefStore(path);
    s->SetInt("ResourceShop", 1);
    s->SetInt("Coal", 12);
  }
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child must not leave this branch, or a second copy of the test program would run on. It
  // sends its byte once the sale has returned, then waits to be killed.
  if (pid == 0) {
    close(fds[0]);
    auto s = eng::OpenPrefStore(path);
    world.SetPrefs(s.get());
    Open();
    resourceShop().Interact(0);
    const char c = 'x';
    if (write(fds[1], &c, 1) != 1) _exit(2);
    for (;;) pause();
  }
  // With the parent's write end closed, read returns 0 if the child dies early; otherwise it would
  // block for good.
  close(fds[1]);
  char c = 0;
  const ssize_t got = read(fds[0], &c, 1);
  close(fds[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // These checks wait until the child is killed and reaped, so a failure here leaves no process
  // behind.
  ASSERT_EQ(got, 1) << "the child did not sell";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto s = eng::OpenPrefStore(path);
  EXPECT_EQ(s->GetInt("Money", -1), 10);
  EXPECT_EQ(s->GetInt("Coal", -1), 2);
  std::filesystem::remove_all(pattern);
}

}  // namespace
