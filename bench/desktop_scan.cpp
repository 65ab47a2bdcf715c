// The desktop's side of a large folder scan, offscreen: the same tree scanned
// and queued the console's way and dropped on a file list the window's way
// (progress window, rows handed to the main thread), then Select All, Copy,
// Delete and scrolling on the full list. Prints medians in milliseconds.
// Used by bench/scan.sh.
//
//   desktop_scan FOLDER [RUNS]
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "config/language_table.h"
#include "config/message_boxes.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "gui/file_list/file_choosers.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_model.h"
#include "gui/file_list/file_list_view.h"
#include "gui/progress/job_progress.h"
#include "platform/paths.h"

using namespace pixalto;

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Notes the paints of the list, and of every window, while a scan runs.
class PaintClock : public QObject {
public:
    QElapsedTimer clock;
    QObject* list = nullptr;
    std::vector<double> paints;     // of the list, milliseconds since start
    std::vector<double> anyPaints;  // of any widget
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !clock.isValid()) return false;
        const double at = clock.nsecsElapsed() / 1e6;
        anyPaints.push_back(at);
        if (watched == list) paints.push_back(at);
        return false;
    }
};

// A scan asks nothing and warns only when something is wrong: say so, and
// answer No.
class StderrMessageBoxes : public MessageBoxes {
public:
    void showWarning(const std::string& text) override { std::fprintf(stderr, "warning: %s\n", text.c_str()); }
    void showError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    void showInfo(const std::string&, const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    bool ask(Question) override { return false; }
};

double millisOf(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: desktop_scan FOLDER [RUNS]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::string root = withTrailingSeparator(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    loadLanguage();

    QWidget window;
    window.resize(800, 600);
    auto* model = new FileListModel(&window);
    auto* view = new FileListView(&window);
    view->setModel(model);
    view->setGeometry(10, 10, 670, 480);
    view->setColumnWidth(0, 640);
    auto* outputFolders = new QComboBox(&window);
    outputFolders->setGeometry(10, 520, 670, 21);
    StderrMessageBoxes boxes;
    QtFileChoosers choosers(&window);
    double listedAt = 0;
    QElapsedTimer scanClock;
    DesktopSettings settings;
    DesktopChoices choices;
    FileListContext ctx;
    ctx.window = &window;
    ctx.settings = &settings;
    ctx.choices = &choices;
    ctx.model = model;
    ctx.view = view;
    ctx.outputFolders = outputFolders;
    ctx.boxes = &boxes;
    ctx.choosers = &choosers;
    ctx.setStatusText = [&](const std::string&) { listedAt = scanClock.nsecsElapsed() / 1e6; };
    installOutputFolderRule(ctx);
    window.show();
    PaintClock paints;
    paints.list = view->viewport();
    app.installEventFilter(&paints);

    std::vector<double> console, desktop, selectAll, copy, remove, scroll, maxGap, maxAnyGap;
    size_t rows = 0, paintCount = 0;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms the caches
        // The console's way: the scan job, waited for.
        const double c = millisOf([&root] {
            InputFileList inputs;
            InputIntake intake{inputs, root, {}};
            JobControl control;
            runJobAndWait(control, [&intake](JobControl& own) { scanInputFolder(own, intake); });
        });

        // The window's way: a drop of the folder on a fresh list.
        choices = DesktopChoices{};
        clearRows(ctx);
        outputFolders->clear();
        paints.paints.clear();
        paints.anyPaints.clear();
        paints.clock.start();
        scanClock.start();
        handleDroppedPaths(ctx, {root});
        paints.clock.invalidate();
        rows = static_cast<size_t>(model->rowCount());

        const auto longestPause = [&](const std::vector<double>& times) {
            double gap = 0, last = 0;
            for (const double p : times) {
                if (p > listedAt) break;
                gap = std::max(gap, p - last);
                last = p;
            }
            return gap;
        };
        const double gap = longestPause(paints.paints);
        const double anyGap = longestPause(paints.anyPaints);
        const size_t painted = paints.paints.size();

        view->setFocus();
        const double s = millisOf([&] {
            selectAllRows(ctx);
            app.processEvents();
        });
        const double cp = millisOf([&] { copySelectedRows(ctx); });
        const double sc = millisOf([&] {
            QScrollBar* bar = view->verticalScrollBar();
            for (int step = 0; step < 20; ++step) {
                bar->setValue(bar->maximum() * step / 19);
                view->viewport()->repaint();
            }
        });
        const double d = millisOf([&] {
            removeSelectedRows(ctx);
            app.processEvents();
        });
        if (run == 0) continue;
        console.push_back(c);
        desktop.push_back(listedAt);
        selectAll.push_back(s);
        copy.push_back(cp);
        scroll.push_back(sc / 20);
        remove.push_back(d);
        maxGap.push_back(gap);
        maxAnyGap.push_back(anyGap);
        paintCount = painted;
    }
    std::printf("Rows listed: %zu (clipboard %lld characters)\n", rows,
                static_cast<long long>(QGuiApplication::clipboard()->text().size()));
    std::printf("Median ms: console scan and queue %.0f, desktop drop listed %.0f (%.2fx; target at most 3x)\n",
                median(console), median(desktop), median(desktop) / median(console));
    std::printf("While scanning: %zu paints of the list, longest pause between them %.0f ms; "
                "longest pause between paints of any window %.0f ms\n",
                paintCount, median(maxGap), median(maxAnyGap));
    std::printf("Median ms on the full list: Select All %.1f, Copy %.1f, scroll one page and paint %.1f, Delete %.1f\n",
                median(selectAll), median(copy), median(scroll), median(remove));
    removeOutputFolderRule();
    return 0;
}
