// The Advanced page: the file name mask, the file timestamp and the output
// folder history.
#include <QDateTimeEdit>

#include "gui/preferences/page_geometry.h"
#include "gui/preferences/pages.h"

namespace pixalto {

namespace {

using C = ConversionSettings;

enum AdvancedRow { kMask, kTimestamp, kCustomTimestamp };

const std::vector<RowSpec> kAdvancedRows = {
    tableRow(RowKind::Text, &C::filenameMask),
    tableRow(RowKind::List, &C::fileTimestamp),
    {.label = "Custom Timestamp", .kind = RowKind::Custom, .name = ""},
    tableRow(RowKind::List, &C::outFoldersHistory),
    tableRow(RowKind::Slider, &C::outFoldersNumber),
    tableRow(RowKind::Check, &C::keepSubfolders),
    tableRow(RowKind::Check, &C::verifyOutputs),
    tableRow(RowKind::Check, &C::writeManifest),
};

// A date value is the local time read as if it were UTC, so the field works
// in UTC and shows the local date and time unchanged. Its range is that of
// a 32-bit date value.
class AdvancedPage : public PreferencesPage {
public:
    AdvancedPage(QWidget* area, PageSetup& setup) : PreferencesPage(area) {
        rows_ = std::make_unique<RowSet>(widget, kAdvancedRows, setup.choosers);
        date_ = new QDateTimeEdit(widget);
        date_->setObjectName("customTimestamp");
        date_->setGeometry(kControlX, rowTop(kCustomTimestamp), kControlWidth, kListHeight);
        date_->setTimeSpec(Qt::UTC);
        date_->setDateTimeRange(QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                                QDateTime::fromSecsSinceEpoch(INT32_MAX, Qt::UTC));
        date_->setDisplayFormat("yyyy/MM/dd HH:mm");
        (*rows_)[kCustomTimestamp].label->setBuddy(date_);
        QObject::connect((*rows_)[kTimestamp].list, &QComboBox::currentIndexChanged, widget, [this] { applyRule(); });
    }
    void fill(const Records& records) override {
        rows_->fill(records);
        date_->setDateTime(QDateTime::fromSecsSinceEpoch(records.settings.customTimestamp, Qt::UTC));
        applyRule();
    }
    void read(Records& records) override {
        rows_->read(records);
        records.settings.customTimestamp = static_cast<int32_t>(date_->dateTime().toSecsSinceEpoch());
    }

private:
    void applyRule() {
        const bool custom = (*rows_)[kTimestamp].list->currentIndex() == 2;
        (*rows_)[kCustomTimestamp].setEnabled(custom);
        date_->setEnabled(custom);
    }
    std::unique_ptr<RowSet> rows_;
    QDateTimeEdit* date_;
};

}  // namespace

std::unique_ptr<PreferencesPage> makeAdvancedPage(QWidget* area, PageSetup& setup) {
    return std::make_unique<AdvancedPage>(area, setup);
}

}  // namespace pixalto
