#pragma once
#include <string>

#include "engine/Component.h"

// Schedules one friendly notification 12 hours ahead every time its scene starts.
class NotificationsGame : public engine::Component {
public:
    std::string titleNew;
    std::string textNew;

    void start() override;
    void RandomNotification();
};
