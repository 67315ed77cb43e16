// The automation runner's grammar: words, references, commands, output and exit status.
#include <fstream>
#include <set>
#include <sstream>

#include "app/runner/Runner.h"
#include "platform/log/Log.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/WebClient.h"
#include "platform/runtime/Collider.h"
#include "tests/core/GameFixture.h"

using namespace kb;

namespace {

// Plays scripts against the fixture's live game and judges them by status and by the text they
// write: 0 when a script runs to its end, 1 when an expectation fails, 2 when the script itself is
// wrong. Each call of run empties the output and builds a new Runner, while the scene and the
// stores stay as the last script left them, so later scripts in a test build on earlier ones. The
// web test keeps one Runner across several scripts instead, and the documentation test compares
// command tables without running a script.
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
  // Quotes may open in the middle of a word: secure:string:"A B" becomes the single word
  // secure:string:A B. The double spaces between words add no empty ones.
  EXPECT_EQ(*w, (std::vector<std::string>{"type", "/Canvas/Name", "Ali \"the\" \\ driver", "set", "secure:string:A B", "x"}));
  EXPECT_FALSE(splitWords(R"(print "open)", &error));
  EXPECT_EQ(error, "unterminated quoted word");
}

TEST_F(RunnerTest, StartsAtTheStartSceneAndReachesTheGarage) {
  engine().loadSceneNow(0);
  EXPECT_EQ(run("expect scene == 0\nrun 1\nexpect scene == 1\nprint TCoin.Money\nprint TCoin.TxtCoin.text\n"
                "print /Canvas/Header/Wallet.visible\nprint /Canvas/Header/Wallet.tag\n"),
            0);
  // An expect that holds writes nothing, so the output is just the four printed values, one to a
  // line.
  EXPECT_EQ(out.str(), "7500\n7500\ntrue\nPriceShow\n");
}

TEST_F(RunnerTest, StoreValuesPrintInTheirExactForms) {
  // The same key is set in prefs and then read from secure, where it gives 0: the two stores are
  // separate, and an int that was never set reads as 0. The ~= comparison must let 0.1 pass for
  // 0.1004, so it allows a small difference.
  engine().loadSceneNow(0);
  EXPECT_EQ(run("set secure:float:F 0.1\nprint secure:float:F\nset prefs:int:\"Two Words\" -7\n"
                "print prefs:int:\"Two Words\"\nprint secure:int:\"Two Words\"\nset secure:string:S \"سلام دنیا\"\n"
                "print secure:string:S\nexpect secure:float:F ~= 0.1004\nexpect secure:float:F < 0.2\n"),
            0)
      << out.str();
  EXPECT_EQ(out.str(), "0.1\n-7\n0\nسلام دنیا\n");
  // Read past the runner, to show that the script wrote to the game's real store.
  EXPECT_FLOAT_EQ(Prefs::GetInt("Two Words"), -7);
}

TEST_F(RunnerTest, FailedExpectStopsWithStatusOneAndSaysWhy) {
  engine().loadSceneNow(0);
  EXPECT_EQ(run("# comment\n\nset secure:int:RZC 5\nexpect secure:int:RZC >= 6\nprint scene\n"), 1);
  EXPECT_EQ(out.str(), "FAIL line 4: secure:int:RZC is 5, expected >= 6\n");
}

TEST_F(RunnerTest, ScriptErrorsNameTheLineAndStopWithStatusTwo) {
  // The cases need the garage: TCoin and /Canvas/Header must be found there for their errors to be
  // reached, and the drive case needs a scene without a player vehicle.
  engine().loadSceneNow(1);
  struct Case {
    std::string script;
    std::string message;
  };
  // The 4294967296 case is 2^32, which would turn into 0 if it were cut to 32 bits.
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
      {"toggle /Canvas/Header", "script line 1: usage: toggle REF on|off"},
      {"web-answer /api 99 \"\"", "script line 1: web-answer takes a status from 100 to 599"},
      {"web-answer api 200 \"\"", "script line 1: web-answer takes a path that starts with '/'"},
      // whole numbers beyond their range are refused, not thrown or cut to 32 bits
      {"frames 99999999999999999999", "script line 1: frames takes a whole number"},
      {"scene 99999999999", "script line 1: scene 99999999999 is not in the build"},
      {"set prefs:int:Money 4294967296", "script line 1: '4294967296' is not an int"},
      {"web-answer /api 99999999999999999999 \"\"", "script line 1: web-answer takes a whole-number status"},
      {"web-answers /no/such/folder", "script line 1: web-answers: '/no/such/folder' is not a folder"},
      {"web-offline maybe", "script line 1: web-offline takes on or off"},
      {"print @TCoin.Money",
       "script line 1: '@TCoin.Money': '@' only starts an argument (ARG, VALUE); a REF goes without it: 'TCoin.Money'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.script), 2) << c.script;
    EXPECT_EQ(out.str(), c.message + "\n") << c.script;
  }
}

// The scripted web server lives as long as its runner: requests are answered by path once frames
// run, wait-web fails while an answer is still on its way, and the game is offline again after.
TEST_F(RunnerTest, ScriptedWebServerAnswersByPathWhileTheRunnerLives) {
  engine().loadSceneNow(0);
  {
    // This Runner is held in a block of its own, because the scripted answers must outlast a
    // single script, and its end is part of the test.
    Runner r(engine(), game->prefs(), game->secure(), out, 60);
    ASSERT_EQ(r.run("web-answer /velkaro/system/message.php 200 \"0#a#id:\"\nweb-answer /down 503 \"busy\"\n"), 0) << out.str();
    net::WebClient& web = net::web(engine());
    // Asked for without the leading slash, yet it must find the answer set for the path with one.
    // The web-answer command itself insists on the slash.
    auto listed = web.get("velkaro/system/message.php");
    auto down = web.get("/down");
    // No answer was set for this path, so it gets a 404 instead of staying in flight.
    auto missing = web.get("/nothing");
    EXPECT_FALSE(listed->done());
    ASSERT_EQ(r.run("wait-web\n"), 0) << out.str();
    EXPECT_EQ(listed->body(), "0#a#id:");
    EXPECT_EQ(down->status(), 503);
    EXPECT_FALSE(down->ok());
    EXPECT_EQ(missing->status(), 404);

    // The cast is to a reference, so it throws if the transport is not the scripted one. Five
    // polls of latency outlast the two frames allowed below, while the plain wait-web after it
    // waits long enough.
    dynamic_cast<net::FakeTransport&>(web.transport()).setLatencyPolls(5);
    auto slow = web.get("/down");
    EXPECT_EQ(r.run("wait-web 2\n"), 1);
    // These scripts write to the shared output without emptying it, so the exact match also shows
    // that the earlier ones wrote nothing.
    EXPECT_EQ(out.str(), "FAIL line 1: 1 web request(s) still in flight after 2 frames\n");
    EXPECT_EQ(r.run("wait-web\n"), 0);
    EXPECT_TRUE(slow->done());

    ASSERT_EQ(r.run("web-offline on\n"), 0);
    // Being offline wins over the answer set for this path, and the error is there at once, with
    // no frames run.
    EXPECT_EQ(web.get("/velkaro/system/message.php")->error(), net::WebError::Offline);
  }
  // The Runner is gone by now. The request must finish at once as a failure, not hang waiting for
  // a server that no longer exists.
  auto after = net::web(engine()).get("/velkaro/system/message.php");
  EXPECT_TRUE(after->done());
  EXPECT_FALSE(after->ok());
}

TEST_F(RunnerTest, PressNeedsAVisibleInteractableButton) {
  engine().loadSceneNow(1);
  EXPECT_EQ(run("call UiManager.StartG\nset /Canvas/StartGame/Btn_City.Button.interactable false\n"
                "press /Canvas/StartGame/Btn_City"),
            2);
  EXPECT_EQ(out.str(), "script line 3: '/Canvas/StartGame/Btn_City' is not interactable\n");
  // The button is made interactable again first, so that only visibility can refuse the press.
  // Switching off its parent is enough to hide it. The field is reached here without naming
  // Button, as it was with the name above.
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
  // Setting Money must reach the store and the label with no further call, whereas _gem is checked
  // in the store after RefreshMoney. The last call names an object's path instead of a type.
  EXPECT_EQ(run("set TCoin.Money 1234\nexpect secure:int:RZC == 1234\nexpect TCoin.TxtCoin.text == \"1234\"\n"
                "set TCoin._gem 3\ncall TCoin.RefreshMoney\nexpect secure:int:RZG == 3\n"
                "call /Canvas/Header/Wallet.RefreshData\n"),
            0)
      << out.str();
}

// Writes down every trigger event its object hears, with the tag of the other collider.
struct TriggerJournal : Component {
  // Borrowed, and used without a null check: set it before the first trigger event, and keep the
  // vector alive as long as events can arrive.
  std::vector<std::string>* journal = nullptr;
  void onTriggerEnter(Collider& other) override { journal->push_back("enter " + other.gameObject().tag); }
  void onTriggerStay(Collider& other) override { journal->push_back("stay " + other.gameObject().tag); }
  void onTriggerExit(Collider& other) override { journal->push_back("exit " + other.gameObject().tag); }
};

TEST_F(RunnerTest, TriggersReachTheComponentsOfTheObject) {
  engine().loadSceneNow(1);
  log::clear();
  std::vector<std::string> journal;
  engine().activeScene()->find("/Canvas/Header")->AddComponent<TriggerJournal>()->journal = &journal;
  EXPECT_EQ(run("enter /Canvas/Header Player\nstay /Canvas/Header Player\nexit /Canvas/Header Player\n"), 0) << out.str();
  EXPECT_EQ(journal, (std::vector<std::string>{"enter Player", "stay Player", "exit Player"}));
  // A missing log line is a failed expectation, status 1, and not a script error.
  EXPECT_EQ(run("expect-log \"never written\""), 1);
}

// The command list of docs/automation.md is the runner's table and the commands the game's
// modules add: a command without a row there (or a row without a command) fails here.
TEST_F(RunnerTest, TheDocumentedCommandListIsTheTableAndTheModulesCommands) {
  std::ifstream doc(KB_SOURCE_DIR "/docs/automation.md");
  ASSERT_TRUE(doc) << "docs/automation.md cannot be read";
  std::set<std::string> documented;
  std::string text;
  bool inCommands = false;
  while (std::getline(doc, text)) {
    // Any other "## " heading ends the section. A "### " heading does not match the prefix, so
    // subsections still count.
    if (text.rfind("## ", 0) == 0) inCommands = text == "## Commands";
    // a row of the table: | `usage` | effect |
    if (!inCommands || text.rfind("| `", 0) != 0) continue;
    // The usage starts at 3, just after the opening backtick, and runs to the backtick that closes
    // the cell.
    const auto end = text.find("` |", 3);
    ASSERT_NE(end, std::string::npos) << text;
    std::string usage = text.substr(3, end - 3);
    // A pipe inside a Markdown table cell is written with a backslash, which is removed here:
    // "toggle REF on\|off" becomes "toggle REF on|off".
    for (auto at = usage.find("\\|"); at != std::string::npos; at = usage.find("\\|")) usage.erase(at, 1);
    documented.insert(usage);
  }
  std::set<std::string> table;
  auto row = [&](const std::string& name, const std::string& usage) {
    EXPECT_TRUE(table.insert(usage).second) << "two commands are documented as " << usage;
    // The space after the name matters: without it, a command "web-answer" would accept the usage
    // of "web-answers".
    EXPECT_TRUE(usage == name || usage.rfind(name + " ", 0) == 0) << "the usage of " << name << " starts with another word";
  };
  for (const Runner::Command& c : Runner::commands()) row(c.name, c.usage);
  for (const ScriptCommand* c : engine().registry().commands()) row(c->name, c->usage);
  // Both sides are sorted sets, so the order of the rows is free, but each usage must match to the
  // character.
  EXPECT_EQ(documented, table);
}

TEST_F(RunnerTest, UiListsVisibleWidgets) {
  engine().loadSceneNow(1);
  EXPECT_EQ(run("run 0.1\ncall UiManager.StartG\nui\n"), 0);
  // Looks for fragments only, so other visible widgets may be listed without breaking the test.
  EXPECT_NE(out.str().find("/Canvas/Header/Wallet/TxtCoin text \"7500\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("/Canvas/StartGame/Btn_City button"), std::string::npos);
  EXPECT_EQ(out.str().find("/Canvas/Loading"), std::string::npos);  // hidden
}

}  // namespace
