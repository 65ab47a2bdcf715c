#pragma once
// Files and folders that a later start of the program handed over ("Open
// with" while the window is open): the window is raised, and they are added
// as a drop of them would be, once no dialog or job of the desktop is up
// (a run included: the list is not to change under it).
#include <QObject>
#include <QTimer>
#include <mutex>
#include <string>
#include <vector>

namespace pixalto {

class MainWindow;

class HandedPaths : public QObject {
    Q_OBJECT
public:
    explicit HandedPaths(MainWindow& window);

    // Any thread: queues the paths and has the window take them.
    void receive(std::vector<std::string> paths);

private:
    void deliver();  // main thread

    MainWindow& window_;
    std::mutex lock_;
    std::vector<std::string> pending_;
    QTimer retry_;  // while the desktop is busy
};

}  // namespace pixalto
