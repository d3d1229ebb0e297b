/*
 * Picks a random greeting when the component starts and hands it to the current notification
 * service, if there is one.
 */
#include "services/NotificationsGame.h"

#include <array>
#include <chrono>
#include <utility>

#include "engine/Engine.h"
#include "services/NotificationService.h"

namespace {

// Title first, then text. The size is repeated as the bound in RandomNotification, so both change
// together.
constexpr std::array<std::pair<const char*, const char*>, 10> messages{{
    {"Hello!", "How is your day going?"},
    {"Hello!", "You have free time?"},
    {"Hello!", "Wishing you a very happy day!"},
    {"Hello!", "Smile will always be on your lips today!"},
    {"Hello!", "Take care of your health dear friend, God bless you always!"},
    {"Hi!", "Do you want to have a little fun?"},
    {"Hi!", "Sending you a hug from afar!"},
    {"Hi!", "Failure is the mother of success ! A day full of energy for you to work!"},
    {"Hi!", "Trust me ! You always have someone by your side when you need it!"},
    {"Hi!", "Are you there?"},
}};

}  // namespace

void NotificationsGame::start() {
    // Picked before the service is looked up, because the warning quotes the text too.
    RandomNotification();
    services::NotificationService* service = services::NotificationService::current;
    if (!service) {
        engine().log().warning("notifications: this build has no notification service; \"" + textNew + "\" is not scheduled");
        return;
    }
    // Registered before the notification that names it; the id must be the same in both calls.
    service->RegisterNotificationChannel({"channel_id", "Default channel", "Generic notification", 3});
    // A start at 09:00 makes it due at 21:00 that day.
    service->SendNotification({titleNew, textNew, "Icon", "Logo", std::chrono::system_clock::now() + std::chrono::hours(12)},
                              "channel_id");
}

void NotificationsGame::RandomNotification() {
    const auto& [title, text] = messages[static_cast<size_t>(engine().random().range(0, 10))];
    titleNew = title;
    textNew = text;
}
