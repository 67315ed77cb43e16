// khiaban-devserver: the local HTTPS test server, for trying the online features by hand.
//   khiaban-devserver ANSWER_FOLDER [WORK_FOLDER]
// Makes a fresh certificate authority in WORK_FOLDER (default: a new folder under /tmp), serves
// the answer files on 127.0.0.1 and prints the [web] settings to put in the game's configuration.
// Every POST is printed. Ctrl-C stops it.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/devserver/TestCa.h"
#include "tools/devserver/TestServer.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: khiaban-devserver ANSWER_FOLDER [WORK_FOLDER]\n";
    return 2;
  }
  const fs::path answers = fs::absolute(argv[1]);
  if (!fs::is_directory(answers)) {
    std::cerr << "khiaban-devserver: " << answers.string() << ": expected a folder of answer files\n";
    return 2;
  }
  fs::path work;
  if (argc == 3) {
    work = fs::absolute(argv[2]);
    fs::create_directories(work);
  } else {
    char pattern[] = "/tmp/khiaban-devserver-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::cerr << "khiaban-devserver: cannot make a work folder under /tmp\n";
      return 1;
    }
    work = pattern;
  }

  // Block the stop signals before the server's threads start, so only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    kb::devserver::TestCa ca("Khiaban test authority");
    ca.writeCertificate(work / "ca.pem");
    const auto cert = ca.issue({"127.0.0.1", "localhost"}, work / "server");
    kb::devserver::TestServer server({answers, cert.cert, cert.key, [](const kb::devserver::LoggedPost& p) {
                                        std::cout << "POST " << p.path << " " << p.body << std::endl;
                                      }});
    if (!server.start()) {
      std::cerr << "khiaban-devserver: cannot start the server\n";
      return 1;
    }
    std::cout << "serving " << answers.string() << "\n\n[web]\nbase_url = \"" << server.baseUrl()
              << "\"\nca_file = \"" << (work / "ca.pem").string() << "\"\n"
              << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
  } catch (const std::exception& e) {
    std::cerr << "khiaban-devserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
