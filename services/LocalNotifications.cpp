/*
 * Keeps a schedule of notifications in a JSON file and delivers each when its time has come.
 * Public calls load the file on first use, and changes to channels or schedule are saved at once.
 * deliverDue() moves what is due out of the schedule, saves, and then shows and logs it; start()
 * calls it for whatever came due while the game was closed, and the watch routine repeats it while
 * the game runs. A channel must be registered before a notification can be sent to it.
 */
#include "services/LocalNotifications.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SmallFile.h"
#include "services/DesktopNotifier.h"

namespace services {

namespace {

using json = nlohmann::json;

int64_t toSeconds(std::chrono::system_clock::time_point t) {
    // The cast drops fractions of a second, so a time read back from the file can be slightly
    // earlier than the one scheduled.
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point fromSeconds(int64_t s) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(s));
}

bool isText(const json& o, const char* key) { return o.contains(key) && o[key].is_string(); }

}  // namespace

void LocalNotifications::awake() {
    instance = this;
    current = this;
}

void LocalNotifications::start() {
    deliverDue();
    startRoutine("watch", watch());
}

void LocalNotifications::onDestroy() {
    if (instance == this) instance = nullptr;
    if (current == this) current = nullptr;
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    // Loading comes first, because save() writes the whole state: without it, the stored schedule
    // would be replaced by an empty one.
    load();
    // Registering an id again replaces the earlier channel.
    channels_[channel.id] = channel;
    save();
}

void LocalNotifications::SendNotification(const Notification& notification, std::string_view channelId) {
    load();
    if (!channels_.contains(channelId)) {
        engine().log().warning("notifications: no channel " + std::string(channelId) + "; \"" + notification.title +
                               "\" is not scheduled");
        return;
    }
    scheduled_.push_back({notification, std::string(channelId)});
    save();
}

void LocalNotifications::deliverDue() {
    load();
    // One reading of the clock serves the whole pass, so all entries are judged against the same
    // moment.
    const auto t = now();
    std::vector<Scheduled> due;
    std::erase_if(scheduled_, [&](const Scheduled& s) {
        if (s.notification.fireTime > t) return false;
        due.push_back(s);
        return true;
    });
    if (due.empty()) return;
    // Off the schedule first: a close while showing them loses a greeting rather than repeating it.
    save();
    for (const Scheduled& s : due) {
        const Notification& n = s.notification;
        // With `desktop` off no process is started, and the notification appears in the log only.
        const bool shown = desktop && DesktopNotifier::show(n.title, n.text);
        engine().log().info(std::string(shown ? "notification shown: " : "notification: ") + n.title + " " + n.text);
    }
}

const std::vector<LocalNotifications::Scheduled>& LocalNotifications::scheduled() {
    load();
    return scheduled_;
}

engine::Routine LocalNotifications::watch() {
    for (;;) {
        // A sleeping window wakes for the first notification due, not for every check before it.
        const auto first = std::min_element(scheduled_.begin(), scheduled_.end(), [](const Scheduled& a, const Scheduled& b) {
            return a.notification.fireTime < b.notification.fireTime;
        });
        // An empty schedule has no due time, hence infinity; a time already past becomes 0 instead
        // of a negative wait.
        const double due = first == scheduled_.end()
                               ? std::numeric_limits<double>::infinity()
                               : std::max(0.0, std::chrono::duration<double>(first->notification.fireTime - now()).count());
        const size_t count = scheduled_.size();
        // A changed count means that an entry was added or delivered during the wait, so `due` may
        // no longer be the earliest time. The next round works it out again, and `first` is not
        // used after the wait because the vector may have moved.
        co_await engine::pollSeconds(checkSeconds, [this, count] { return scheduled_.size() == count; }, due);
        deliverDue();
    }
}

// Once, on first use, so that `file` can be set after the component is made.
void LocalNotifications::load() {
    if (loaded_) return;
    // Set before the file is read, so a damaged file is handled and reported once, not at each
    // call.
    loaded_ = true;
    if (file.empty()) return;
    const engine::SmallFile read = engine::readSmallFile(file, engine::configFileBytes);
    // No file yet is the normal first run, not damage.
    if (read.missing) return;
    // A file that could not be read becomes empty text, which does not parse, so it takes the same
    // path as damaged content.
    const json doc = json::parse(read.bytes.value_or(""), nullptr, false);
    // A missing key defaults to null, which is no array, so both lists must be present.
    const bool valid = doc.is_object() && doc.value("channels", json()).is_array() && doc.value("scheduled", json()).is_array();
    if (!valid) {
        std::error_code ec;
        // Moved aside so that the next save() does not overwrite it; a failed rename is ignored
        // and the schedule still starts empty.
        std::filesystem::rename(file, file.string() + ".damaged", ec);
        const std::string why = read.bytes ? "" : " (" + read.problem + ")";
        engine().log().error("notifications: " + file.string() + " is damaged" + why +
                             "; it is set aside and the schedule starts empty");
        return;
    }
    for (const json& c : doc["channels"])
        if (c.is_object() && isText(c, "id"))
            channels_[c["id"]] = {c["id"], c.value("name", ""), c.value("description", ""), c.value("importance", 3)};
    for (const json& s : doc["scheduled"]) {
        // An entry without one of these fields is skipped while the others are kept; the two icons
        // may be missing.
        if (!s.is_object() || !isText(s, "title") || !isText(s, "text") || !isText(s, "channel") || !s.contains("fireTime") ||
            !s["fireTime"].is_number_integer())
            continue;
        scheduled_.push_back({{s["title"], s["text"], s.value("smallIcon", ""), s.value("largeIcon", ""),
                               fromSeconds(s["fireTime"].get<int64_t>())},
                              s["channel"]});
    }
}

// Written whole to a new file and renamed over the old, so a close at any moment leaves one of them.
void LocalNotifications::save() {
    if (file.empty()) return;
    json channels = json::array(), scheduled = json::array();
    for (const auto& [id, c] : channels_)
        channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    for (const Scheduled& s : scheduled_) {
        const Notification& n = s.notification;
        scheduled.push_back({{"title", n.title}, {"text", n.text}, {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon},
                             {"fireTime", toSeconds(n.fireTime)}, {"channel", s.channel}});
    }
    const std::filesystem::path tmp = file.string() + ".tmp";
    std::error_code ec;
    // Its error is not checked here: without the folder, opening the temporary file fails and is
    // reported below.
    std::filesystem::create_directories(file.parent_path(), ec);
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << json{{"channels", channels}, {"scheduled", scheduled}}.dump(1) << '\n';
        // Pushes out buffered text before the check, so a write error such as a full disk shows in
        // `out`. The return then leaves the previous file untouched.
        out.flush();
        if (!out) {
            engine().log().error("notifications: cannot write " + tmp.string());
            return;
        }
    }
    // The block above has closed the stream, so the temporary file is complete when it takes the
    // old one's place.
    std::filesystem::rename(tmp, file, ec);
    if (ec) engine().log().error("notifications: cannot replace " + file.string() + ": " + ec.message());
}

}  // namespace services
