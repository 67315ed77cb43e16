// The automation runner's grammar: words, references, commands, output and exit status.
#include <sstream>

#include "app/runner/Runner.h"
#include "platform/log/Log.h"
#include "tests/core/GameFixture.h"

using namespace kb;

namespace {

struct RunnerTest : kb::testing::GameFixture {
  int run(const std::string& script) {
    out.str("");
    Runner r(engine(), game->prefs(), game->secure(), out, 60);
    return r.run(script);
  }
  std::ostringstream out;
};

TEST(RunnerWords, QuotesEscapesAndErrors) {
  std::string error;
  auto w = splitWords(R"(type /Canvas/Name "Ali \"the\" \\ driver"  set  secure:string:"A B" x)", &error);
  ASSERT_TRUE(w);
  EXPECT_EQ(*w, (std::vector<std::string>{"type", "/Canvas/Name", "Ali \"the\" \\ driver", "set", "secure:string:A B", "x"}));
  EXPECT_FALSE(splitWords(R"(print "open)", &error));
  EXPECT_EQ(error, "unterminated quoted word");
}

TEST_F(RunnerTest, StartsAtTheStartSceneAndReachesTheGarage) {
  engine().loadSceneNow(0);
  EXPECT_EQ(run("expect scene == 0\nrun 1\nexpect scene == 1\nprint TCoin.Money\nprint TCoin.TxtCoin.text\n"
                "print /Canvas/Header/Wallet.visible\nprint /Canvas/Header/Wallet.tag\n"),
            0);
  EXPECT_EQ(out.str(), "7500\n7500\ntrue\nPriceShow\n");
}

TEST_F(RunnerTest, StoreValuesPrintInTheirExactForms) {
  engine().loadSceneNow(0);
  EXPECT_EQ(run("set secure:float:F 0.1\nprint secure:float:F\nset prefs:int:\"Two Words\" -7\n"
                "print prefs:int:\"Two Words\"\nprint secure:int:\"Two Words\"\nset secure:string:S \"سلام دنیا\"\n"
                "print secure:string:S\nexpect secure:float:F ~= 0.1004\nexpect secure:float:F < 0.2\n"),
            0)
      << out.str();
  EXPECT_EQ(out.str(), "0.1\n-7\n0\nسلام دنیا\n");
  EXPECT_FLOAT_EQ(Prefs::GetInt("Two Words"), -7);
}

TEST_F(RunnerTest, FailedExpectStopsWithStatusOneAndSaysWhy) {
  engine().loadSceneNow(0);
  EXPECT_EQ(run("# comment\n\nset secure:int:RZC 5\nexpect secure:int:RZC >= 6\nprint scene\n"), 1);
  EXPECT_EQ(out.str(), "FAIL line 4: secure:int:RZC is 5, expected >= 6\n");
}

TEST_F(RunnerTest, ScriptErrorsNameTheLineAndStopWithStatusTwo) {
  engine().loadSceneNow(1);
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"prss /Canvas/StartGame/Btn_City", "script line 1: unknown command 'prss' (did you mean 'press'?)"},
      {"print\n", "script line 1: usage: print REF"},
      {"print TCoinn.Money", "script line 1: unknown type or reference 'TCoinn' (did you mean 'TCoin'?)"},
      {"print TCoin.Mony", "script line 1: TCoin has no field 'Mony' (did you mean 'Money'?)"},
      {"\n\nprint /Nowhere", "script line 3: no object at path '/Nowhere'"},
      {"call TCoin.RefreshMoney 1", "script line 1: TCoin.RefreshMoney takes 0 argument(s), got 1"},
      {"press /Canvas/Header", "script line 1: '/Canvas/Header' is not a button"},
      {"set /Canvas.active maybe", "script line 1: active takes true or false"},
      {"expect scene === 1", "script line 1: unknown comparison '==='"},
      {"print \"open", "script line 1: unterminated quoted word"},
      {"drive 1 0 0", "script line 1: there is no player vehicle to drive"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.script), 2) << c.script;
    EXPECT_EQ(out.str(), c.message + "\n") << c.script;
  }
}

TEST_F(RunnerTest, PressNeedsAVisibleInteractableButton) {
  engine().loadSceneNow(1);
  EXPECT_EQ(run("call UiManager.StartG\nset /Canvas/StartGame/Btn_City.Button.interactable false\n"
                "press /Canvas/StartGame/Btn_City"),
            2);
  EXPECT_EQ(out.str(), "script line 3: '/Canvas/StartGame/Btn_City' is not interactable\n");
  EXPECT_EQ(run("set /Canvas/StartGame/Btn_City.interactable true\nset /Canvas/StartGame.active false\n"
                "press /Canvas/StartGame/Btn_City"),
            2);
  EXPECT_EQ(out.str(), "script line 3: '/Canvas/StartGame/Btn_City' is not visible\n");
  // the drive button loads the city behind the garage's loading panel
  EXPECT_EQ(run("set /Canvas/StartGame.active true\npress /Canvas/StartGame/Btn_City\nframes 1\n"
                "expect /Canvas/Loading.visible == true\nrun 1\nexpect scene == 2\n"),
            0)
      << out.str();
}

TEST_F(RunnerTest, CallsOperationsWithArgumentsAndReferences) {
  engine().loadSceneNow(1);
  EXPECT_EQ(run("run 0.1\ncall TCoin.setMoney 1\n"), 2);  // only registered names are callable
  EXPECT_EQ(run("set TCoin.Money 1234\nexpect secure:int:RZC == 1234\nexpect TCoin.TxtCoin.text == \"1234\"\n"
                "set TCoin._gem 3\ncall TCoin.RefreshMoney\nexpect secure:int:RZG == 3\n"
                "call /Canvas/Header/Wallet.RefreshData\n"),
            0)
      << out.str();
}

TEST_F(RunnerTest, TriggersReachTheComponentsOfTheObject) {
  engine().loadSceneNow(1);
  log::clear();
  EXPECT_EQ(run("enter /Canvas/Header Player\nstay /Canvas/Header Player\nexit /Canvas/Header Player\n"), 0) << out.str();
  EXPECT_EQ(run("expect-log \"never written\""), 1);
}

TEST_F(RunnerTest, UiListsVisibleWidgets) {
  engine().loadSceneNow(1);
  EXPECT_EQ(run("run 0.1\ncall UiManager.StartG\nui\n"), 0);
  EXPECT_NE(out.str().find("/Canvas/Header/Wallet/TxtCoin text \"7500\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("/Canvas/StartGame/Btn_City button"), std::string::npos);
  EXPECT_EQ(out.str().find("/Canvas/Loading"), std::string::npos);  // hidden
}

}  // namespace
