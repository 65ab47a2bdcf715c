#include "gui/preferences/choosers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>

namespace pixalto {

Choosers systemChoosers() {
    Choosers choosers;
    choosers.colour = [](QWidget* parent, const QColor& preset) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(preset, parent);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
    choosers.font = [](QWidget* parent, const QString& family, int pointSize) -> std::optional<FontChoice> {
        // The dialog lists installed families only. A name that fontconfig
        // answers with a substitute (Arial: Liberation Sans) opens on the
        // face that stands in for it, not on the dialog's first family.
        QFont preset(family);
        if (pointSize > 0) preset.setPointSize(pointSize);
        preset.setFamily(QFontInfo(preset).family());
        QFontDialog dialog(preset, parent);
        const QString opened = dialog.currentFont().family();
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QFont chosen = dialog.selectedFont();
        // Accepted on the face it opened with: the list's name stays.
        const QString face = chosen.family() == opened ? family : chosen.family();
        return FontChoice{face, chosen.pointSize(), chosen.bold(), chosen.italic(), chosen.underline(),
                          chosen.strikeOut()};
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
