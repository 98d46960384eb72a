#include "Owners.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

Owners::Owners(std::function<void()> allGone) : allGone_(std::move(allGone)) {}

Owners::~Owners()
{
    for (auto& [pid, notifier] : watched_)
        ::close(static_cast<int>(notifier->socket()));
}

void Owners::follow(std::optional<pid_t> owner)
{
    if (!owner) {
        kept_ = true;
        return;
    }
    if (watched_.count(*owner))
        return;
    // A process descriptor becomes readable when the process ends, however it
    // ends, and never stands for another process that gets the same number.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, *owner, 0));
    if (fd < 0) {
        if (errno != ESRCH)
            kept_ = true;  // a system that cannot follow it: the window stays
        else if (watched_.empty() && !kept_)
            QTimer::singleShot(0, [this] { allGone_(); });
        return;
    }
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    const pid_t pid = *owner;
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this, pid] { ended(pid); });
    watched_.emplace(pid, std::move(notifier));
}

void Owners::ended(pid_t owner)
{
    const auto it = watched_.find(owner);
    if (it == watched_.end())
        return;
    it->second->setEnabled(false);
    ::close(static_cast<int>(it->second->socket()));
    // The notifier is the sender of this call: it goes once the call is done.
    it->second.release()->deleteLater();
    watched_.erase(it);
    if (watched_.empty() && !kept_)
        allGone_();
}
