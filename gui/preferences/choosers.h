#pragma once
// The system's colour, font and file choosers, behind functions that tests
// replace with scripted answers. Each returns a choice or nothing (cancelled).
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace pixalto {

struct FontChoice {
    QString family;
    int pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct Choosers {
    std::function<std::optional<QColor>(QWidget* parent, const QColor& preset)> colour;
    std::function<std::optional<FontChoice>(QWidget* parent, const QString& family, int pointSize)> font;
    std::function<std::optional<QString>(QWidget* parent, const QString& title, const QString& preset,
                                         const QString& filters)>
        file;
};

// QColorDialog, QFontDialog and QFileDialog.
Choosers systemChoosers();

}  // namespace pixalto
