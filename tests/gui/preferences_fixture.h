#pragma once
// A preferences dialog over private records, a settings file in a temporary
// folder, scripted message boxes and scripted choosers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>

#include "config/language_table.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/preferences/slider_spin.h"
#include "tests/support/recording_doubles.h"
#include "tests/support/test_support.h"

namespace pixalto::test {

// The texts of a list's entries.
inline QStringList entries(QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadLanguage();
        applyDesktopDefaults(settings, general);
        context.themes = {{"handdrawn", "Hand Drawn"}, {"classic", "Classic"}};
        context.applyPreferences = [this](int outputFormat) {
            applied.push_back({outputFormat, context.interfaceRefresh});
        };
        context.choosers.colour = [this](QWidget*, const QColor& preset) {
            colourPresets.push_back(preset);
            return next(colourAnswers);
        };
        context.choosers.font = [this](QWidget*, const QString& family, int size) {
            fontPresets.push_back({family, size});
            return next(fontAnswers);
        };
        context.choosers.file = [this](QWidget*, const QString& title, const QString& preset, const QString& filters) {
            fileCalls.push_back({title, preset, filters});
            return next(fileAnswers);
        };
    }

    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& answers) {
        std::optional<T> answer;
        if (answers.empty()) return answer;
        answer.swap(answers.front());
        answers.pop_front();
        return answer;
    }

    PreferencesDialog& open() {
        dialog = std::make_unique<PreferencesDialog>(nullptr, context);
        return *dialog;
    }

    template <typename W>
    W* find(const char* name) {
        W* widget = dialog->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    ValueSpin* spin(const char* name) { return find<ValueSpin>(name); }
    QSlider* slider(const char* name) { return find<QSlider>((std::string(name) + ".slider").c_str()); }
    QComboBox* list(const char* name) { return find<QComboBox>(name); }
    QLineEdit* field(const char* name) { return find<QLineEdit>(name); }

    // Types into a spin field as a user would, after selecting its text.
    void type(ValueSpin* box, const QString& text) {
        box->lineEdit()->selectAll();
        if (text.isEmpty()) QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        else QTest::keyClicks(box->lineEdit(), text);
    }
    void finishEditing(ValueSpin* box) { QTest::keyClick(box, Qt::Key_Return); }

    void click(const char* name) { find<QPushButton>(name)->click(); }

    TempDir folder;
    ConversionSettings settings;
    GeneralSettings general;
    RecordingMessageBoxes boxes;
    PreferencesContext context{settings, general, boxes, (folder / "config.ini").string()};
    struct Applied {
        int outputFormat;
        int interfaceRefresh;
        bool operator==(const Applied&) const = default;
    };
    std::vector<Applied> applied;
    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<std::optional<FontChoice>> fontAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    std::vector<QColor> colourPresets;
    std::vector<std::pair<QString, int>> fontPresets;
    struct FileCall {
        QString title, preset, filters;
    };
    std::vector<FileCall> fileCalls;
    std::unique_ptr<PreferencesDialog> dialog;
};

}  // namespace pixalto::test
