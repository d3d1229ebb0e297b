#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "services/NotificationService.h"

namespace services {

// The local notifications of this build: the schedule is kept in a file of the player's data
// folder (in memory without one), and every notification whose time has come is delivered when the
// game starts and, while it runs, within `checkSeconds`: on the desktop where the system can show
// one, and always as a log line.
class LocalNotifications : public engine::Component, public NotificationService {
public:
    static inline LocalNotifications* instance = nullptr;

    struct Scheduled {
        Notification notification;
        std::string channel;
    };

    std::filesystem::path file;  // empty: in memory only
    bool desktop = false;        // also show due notifications on the desktop
    double checkSeconds = 30;
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };

    void awake() override;
    void start() override;
    void onDestroy() override;

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void SendNotification(const Notification& notification, std::string_view channelId) override;

    // Delivers, and drops from the schedule, every notification due now.
    void deliverDue();
    const std::vector<Scheduled>& scheduled();

private:
    void load();
    void save();
    engine::Routine watch();

    std::map<std::string, NotificationChannel, std::less<>> channels_;
    std::vector<Scheduled> scheduled_;
    bool loaded_ = false;
};

}  // namespace services
