#pragma once
#include <chrono>
#include <string>
#include <string_view>

// The local-notification service, as the game calls it; a phone build puts the platform's behind
// it, this build the local one.
namespace services {

struct NotificationChannel {
    std::string id, name, description;
    int importance = 3;  // the service's default level
};

struct Notification {
    std::string title, text, smallIcon, largeIcon;
    std::chrono::system_clock::time_point fireTime;
};

class NotificationService {
public:
    // The service of this run; null while there is none.
    static inline NotificationService* current = nullptr;

    virtual ~NotificationService() = default;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    virtual void SendNotification(const Notification& notification, std::string_view channelId) = 0;
};

}  // namespace services
