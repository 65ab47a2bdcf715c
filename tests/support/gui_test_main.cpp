// Main of the widget tests: a QApplication on the "offscreen" platform, and
// private XDG folders so that no test touches the user's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char configTemplate[] = "/tmp/pixalto-gui-test-XXXXXX";
    const char* base = mkdtemp(configTemplate);
    if (base) {
        const std::string config = std::string(base) + "/config";
        const std::string runtime = std::string(base) + "/runtime";
        mkdir(config.c_str(), 0700);
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (base) std::system((std::string("rm -rf '") + base + "'").c_str());
    return result;
}
