#include "gui/interrupt_watch.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <unistd.h>

#include "gui/conversion_run/conversion_run.h"
#include "platform/interrupts.h"

namespace pixalto {

InterruptWatch::InterruptWatch(QObject* parent) : QObject(parent) {
    installInterruptHandlers();
    if (interruptWakeFd() >= 0) {
        auto* notifier = new QSocketNotifier(interruptWakeFd(), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &InterruptWatch::onWake);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { sessionEnding(); });
    // A signal noted before the watch existed is heard at the first turn of the loop.
    if (pixalto::interrupted()) QMetaObject::invokeMethod(this, &InterruptWatch::onWake, Qt::QueuedConnection);
}

void InterruptWatch::sessionEnding() {
    if (!conversionWorkerRunning()) return;
    noteInterrupt(SIGTERM);
    onWake();
}

void InterruptWatch::onWake() {
    if (interruptWakeFd() >= 0) {
        char bytes[64];
        while (::read(interruptWakeFd(), bytes, sizeof bytes) > 0) {
        }
    }
    if (!pixalto::interrupted() || told_) return;
    told_ = true;
    emit interrupted();
}

}  // namespace pixalto
