#pragma once
// The desktop ends by a signal as the console does (SIGINT from its
// terminal, SIGTERM from kill or the end of the session, SIGHUP from a closed
// terminal). The handlers only note the signal and write to a pipe; this
// watch hears of it in the event loop. A conversion run that is going looks
// for the signal itself and abandons the files it is writing; whoever holds
// the watch then leaves the event loops, saves what the program keeps and
// ends by the signal.
#include <QObject>

namespace pixalto {

class InterruptWatch : public QObject {
    Q_OBJECT
public:
    // Installs the handlers (once per process) and watches their pipe.
    explicit InterruptWatch(QObject* parent = nullptr);

    // The session is ending (the session manager asks the program to save):
    // a conversion run that is going stops as by SIGTERM. Without a run the
    // session ends the program in its own way, by a signal at the latest.
    void sessionEnding();

signals:
    // Once, when the first signal has been noted.
    void interrupted();

private:
    void onWake();

    bool told_ = false;
};

}  // namespace pixalto
