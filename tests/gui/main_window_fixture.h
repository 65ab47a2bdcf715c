#pragma once
// A main window for widget tests: recorded boxes and targets, and pictures of
// plain colours that the tests can tell apart.
#include <gtest/gtest.h>

#include <QPixmap>
#include <array>
#include <memory>

#include "config/language_table.h"
#include "core/format_catalogue.h"
#include "engine/formats/output_format.h"
#include "core/general_settings.h"
#include "gui/main_window/main_window.h"
#include "tests/gui/file_list_fixture.h"
#include "tests/support/recording_doubles.h"

namespace pixalto::test {

class TestPictures : public DesktopPictures {
public:
    TestPictures() { fill(); }
    const PictureTables& tables() const override { return tables_; }
    int toolbarIconSize(int uiSize) const override { return 16 + 8 * uiSize; }
    void reload(GeneralSettings&) override {
        ++reloads;
        fill();
    }
    int reloads = 0;

private:
    void fill() {
        static const char* const kNames[] = {"New",  "Add",         "InFiles",     "InFolder",        "OutFolder",
                                             "OutFormat", "FavFolder", "ImportFiles", "ExportFiles", "Exit",
                                             "Copy", "Delete",      "SelectAll",   "Convert",         "Error",
                                             "Preferences", "CustomConverter", "Help", "Email", "Web", "Updates",
                                             "About", "Preview"};
        for (const char* name : kNames) {
            tables_.small[name] = solid(16);
            tables_.toolbar[name] = solid(32);
        }
        for (const char* name : {"Convert", "InFiles", "InFolder"}) tables_.window[name] = solid(64);
    }
    static QPixmap solid(int edge) {
        QPixmap p(edge, edge);
        p.fill(Qt::darkCyan);
        return p;
    }
    PictureTables tables_;
};

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        loadLanguage();
        outputFormats();
    }
    // A window with the settings set so far, on one 1280 x 1024 screen.
    MainWindow& window(std::vector<Box> screens = {{0, 0, 1280, 1024}}) {
        window_.reset();  // one window at a time: it owns the output folder rule
        window_ = std::make_unique<MainWindow>(DesktopParts{boxes, opener, pictures, &choosers}, settings_, screens);
        return *window_;
    }

    // What the next window starts with.
    DesktopSettings settings_;

    RecordingMessageBoxes boxes;
    RecordingTargetOpener opener;
    ScriptedChoosers choosers;
    TestPictures pictures;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace pixalto::test
