#pragma once
// A file list ready to convert: pictures queued into a temporary folder, an
// output folder typed into the window, and a hand on the progress window
// while it is up.
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/inputs/input_file_list.h"
#include "engine/run/pause_gate.h"
#include "gui/conversion_run/conversion_dialog.h"
#include "tests/engine/pcx_samples.h"
#include "tests/gui/file_list_fixture.h"
#include "tests/support/recording_doubles.h"
#include "tests/support/run_outputs.h"

namespace pixalto::test {

// Ends the test program with a message naming what it waited for when the
// guarded wait has not ended within the deadline: a run that never ends
// would otherwise hold the whole suite until its timeout, saying nothing.
class Deadline {
public:
    Deadline(std::string waitingFor, std::chrono::seconds limit) : what_(std::move(waitingFor)) {
        watcher_ = std::thread([this, limit] {
            std::unique_lock<std::mutex> guard(lock_);
            if (ended_.wait_for(guard, limit, [this] { return done_; })) return;
            std::fprintf(stderr, "still waiting after %lld s for %s; giving up\n",
                         static_cast<long long>(limit.count()), what_.c_str());
            std::fflush(stderr);
            std::_Exit(1);
        });
    }
    ~Deadline() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            done_ = true;
        }
        ended_.notify_all();
        watcher_.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::string what_;
    std::mutex lock_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watcher_;
};

// Asks every poll while the conversion window is up, until act says it is done.
class WhileConverting {
public:
    explicit WhileConverting(std::function<bool(ConversionDialog&)> act) : act_(std::move(act)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<ConversionDialog*>(w); dialog && dialog->isVisible())
                    if (act_(*dialog)) timer_.stop();
        });
        timer_.start();
    }

private:
    std::function<bool(ConversionDialog&)> act_;
    QTimer timer_;
};

// Records whether the worker was held at the pause gate when asked.
class GateNotingBoxes : public RecordingMessageBoxes {
public:
    std::vector<bool> gateClosedWhenAsked;
    bool ask(Question question) override {
        gateClosedWhenAsked.push_back(pauseGateClosed());
        return RecordingMessageBoxes::ask(question);
    }
};

class ConversionRun : public FileListTest {
protected:
    void SetUp() override {
        FileListTest::SetUp();
        settings.conversion = ConversionSettings{};
        applyDefaults(settings.conversion, false);
        std::filesystem::create_directories(dir / "out");
    }

    void queuePictures(int count, unsigned width = 40, unsigned height = 30) {
        for (int i = 0; i < count; ++i) {
            const std::string p = write("in/p" + std::to_string(10 + i) + ".pcx",
                                        encodePcx(patternPicture(width, height, 8, 3)));
            add(p);
        }
    }
    void typeOutputFolder(const std::string& folder) {
        outputFolders->setEditable(true);
        outputFolders->setEditText(QString::fromStdString(folder));
    }
    std::vector<std::string> outputNames(const std::string& folder = "out") { return fileNamesIn(dir / folder); }
};

}  // namespace pixalto::test
