#include "gui/preferences/choosers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace pixalto {

Choosers systemChoosers() {
    Choosers choosers;
    choosers.colour = [](QWidget* parent, const QColor& preset) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(preset, parent);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
    choosers.font = [](QWidget* parent, const QString& family, int pointSize) -> std::optional<FontChoice> {
        bool accepted = false;
        QFont preset(family);
        if (pointSize > 0) preset.setPointSize(pointSize);
        const QFont chosen = QFontDialog::getFont(&accepted, preset, parent);
        if (!accepted) return std::nullopt;
        return FontChoice{chosen.family(),     chosen.pointSize(), chosen.bold(),
                          chosen.italic(),     chosen.underline(), chosen.strikeOut()};
    };
    choosers.file = [](QWidget* parent, const QString& title, const QString& preset,
                       const QString& filters) -> std::optional<QString> {
        const QString chosen = QFileDialog::getOpenFileName(parent, title, preset, filters);
        if (chosen.isEmpty()) return std::nullopt;
        return chosen;
    };
    return choosers;
}

}  // namespace pixalto
