/*
 * Reads a script line by line into commands, checking the form of the arguments so that whoever
 * plays it has only their meaning left to check, such as whether a cell or scene exists. Lines
 * come from a byte reader with size limits; header comments are picked out first, then the text
 * from a '#' on is dropped and the first word chooses the command. The first bad line ends the
 * reading with an error that names it, while the commands before it stay in the result, so callers
 * must check the error before running them.
 */
#include "tools/sim/SimScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Excerpt.h"
#include "engine/SmallFile.h"

namespace tools {

namespace {

// Whole word or nothing: stol stops at the first character it cannot use, so "12x" gives used = 2
// against a size of 3 and is refused. The range is checked before the value is narrowed to int; a
// word with no number, or one too big for a long, throws and ends in the catch.
bool readInt(const std::string& word, int& out) {
    try {
        size_t used = 0;
        const long v = std::stol(word, &used);
        if (used != word.size() || v < -100000 || v > 100000) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// Digits, and at most one decimal point with digits on both sides ("2", "0.5"): no sign,
// exponent, hexadecimal or "inf".
bool plainDecimal(const std::string& word) {
    const size_t point = word.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view whole(word);
    if (point == std::string::npos) return digits(whole);
    return digits(whole.substr(0, point)) && digits(whole.substr(point + 1));
}

bool readSeconds(const std::string& word, double& out) {
    // stod alone would also take "1e3", "0x10" or "inf", so the plain form is checked first. A run
    // of digits too long for a double throws and is refused.
    if (!plainDecimal(word)) return false;
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size() && std::isfinite(out) && out >= 0 && out <= 86400;
    } catch (...) {
        return false;
    }
}

// "+H" or "-H": hours, fractions allowed, at most ten years either way.
bool readHours(const std::string& word, double& out) {
    // The sign must be there: "2" is refused while "+2" and "-0.5" pass.
    if (word.size() < 2 || (word[0] != '+' && word[0] != '-')) return false;
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size() && std::isfinite(out) && std::fabs(out) <= 87600;
    } catch (...) {
        return false;
    }
}

// Any 32-bit integer, as the store keeps them.
bool readStoredInt(const std::string& word, int& out) {
    // from_chars takes no leading space or plus sign and reports a value beyond int as an error;
    // comparing the end pointer catches trailing characters.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// Takes negative and fractional pixels, and the exponent forms stod knows: "1e2" is 100.
bool readPixel(const std::string& word, double& out) {
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size() && std::isfinite(out) && out >= -100000 && out <= 100000;
    } catch (...) {
        return false;
    }
}

// The words after the verb, as written (object and scene names hold spaces).
std::string rest(const std::string& body, const std::string& verb) {
    const size_t from = body.find(verb) + verb.size();
    const size_t first = body.find_first_not_of(" \t", from);
    if (first == std::string::npos) return {};
    const size_t last = body.find_last_not_of(" \t\r");
    return body.substr(first, last - first + 1);
}

enum class LineRead { Line, End, TooLong };

// One line without its end, read a byte at a time so that a line with no end stops at the limit.
LineRead readLine(std::streambuf& in, std::string& line, size_t& total) {
    line.clear();
    bool any = false;
    for (int c; (c = in.sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        // Counts line ends as well, and across calls, since the caller keeps one total for the
        // whole script.
        if (++total > maxScriptBytes) return LineRead::TooLong;
        if (c == '\n') return LineRead::Line;
        if (line.size() >= maxScriptLineBytes) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    // A last line with no line end is still a line; End means not one byte was left.
    return any ? LineRead::Line : LineRead::End;
}

// A script is text: a control character other than a tab or a carriage return means it is not one.
bool isText(const std::string& line) {
    for (unsigned char c : line)
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) return false;
    return true;
}

}  // namespace

SimScript parseSimScript(std::istream& in) {
    SimScript script;
    std::string text;
    int lineNo = 0;
    // Captures text and lineNo by reference, so it reports the line in hand at the time of the
    // call. The script it returns is a copy that keeps the earlier commands.
    auto fail = [&](const std::string& what) {
        script.error = "line " + std::to_string(lineNo) + ": " + what + ": " + engine::excerpt(text, 80);
        return script;
    };
    size_t total = 0;
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return script;
    for (LineRead read; (read = readLine(*buffer, text, total)) != LineRead::End;) {
        ++lineNo;
        // A byte-order mark, as some editors start a UTF-8 file with.
        if (lineNo == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        // Checked before the length: binary data with no line ends is then reported as not being
        // text rather than as a long line.
        if (!isText(text)) return fail("holds a control character, which no script line has");
        if (read == LineRead::TooLong)
            return fail(total > maxScriptBytes ? "the script is larger than " + std::to_string(maxScriptBytes >> 20) + " MiB"
                                               : "the line is longer than " + std::to_string(maxScriptLineBytes) + " bytes");
        // Header lines start with '#', so they have to be read before the cut at '#' further down.
        // The first well-formed one wins.
        if (text.starts_with("# seed ") && !script.header) {
            RecordingHeader h;
            char clock[40] = {};
            unsigned long long seed = 0;
            // Three fields are enough: a header without a clock is accepted and leaves it empty.
            // The 39 in the format leaves room for the terminator in clock[40], as 4095 does for
            // path below.
            if (std::sscanf(text.c_str(), "# seed %llu size %dx%d clock %39s", &seed, &h.width, &h.height, clock) >= 3) {
                if (h.width < 16 || h.height < 16 || h.width > 16384 || h.height > 16384)
                    return fail("a recording's size is WxH, each 16 to 16384");
                h.seed = seed;
                h.clock = clock;
                script.header = h;
            }
        }
        // Counts only after a seed header, since it is stored inside it; before one it is an
        // ordinary comment.
        if (int level = 0; script.header && text.starts_with("# level-at ")) {
            char path[4096] = {};
            if (std::sscanf(text.c_str(), "# level-at %d %4095[^\n]", &level, path) == 2) script.header->levelAt.emplace_back(level, path);
        }
        std::string body = text.substr(0, text.find('#'));
        std::istringstream words(body);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank and comment-only lines give no command but still count in lineNo.
        if (w.empty()) continue;
        SimCommand cmd;
        cmd.line = lineNo;
        const std::string& verb = w[0];
        const size_t args = w.size() - 1;
        // Appends the words from first on to cmd.cells and stops at one that is not an integer;
        // the callers check that the count makes whole x, y pairs.
        auto cellsFrom = [&](size_t first) {
            for (size_t i = first; i < w.size(); ++i) {
                int v;
                if (!readInt(w[i], v)) return false;
                cmd.cells.push_back(v);
            }
            return true;
        };
        if (verb == "wait") {
            cmd.kind = SimCommand::Kind::Wait;
            if (args != 1 || !readSeconds(w[1], cmd.seconds)) return fail("wait takes one number of seconds (0 to 86400)");
        } else if (verb == "press" || verb == "enter" || verb == "tap") {
            cmd.kind = verb == "press" ? SimCommand::Kind::Press
                       : verb == "enter" ? SimCommand::Kind::Enter
                                         : SimCommand::Kind::Tap;
            if (args != 2 || !cellsFrom(1)) return fail(verb + " takes a cell: X Y");
        } else if (verb == "swipe") {
            cmd.kind = SimCommand::Kind::Swipe;
            // Even and at least 2: "swipe 1 2" is one cell, "swipe 1 2 1 3" two, and "swipe 1 2 1"
            // is refused.
            if (args < 2 || args % 2 != 0 || !cellsFrom(1)) return fail("swipe takes cells: X1 Y1 X2 Y2 ...");
        } else if (verb == "release" || verb == "dump") {
            cmd.kind = verb == "release" ? SimCommand::Kind::Release : SimCommand::Kind::Dump;
            if (args != 0) return fail(verb + " takes nothing");
        } else if (verb == "shot") {
            cmd.kind = SimCommand::Kind::Shot;
            if (args != 1) return fail("shot takes one file path");
            cmd.path = w[1];
        } else if (verb == "scene") {
            cmd.kind = SimCommand::Kind::Scene;
            cmd.name = rest(body, verb);
            if (cmd.name.empty()) return fail("scene takes a scene name or a build index");
            // A name that reads wholly as a number is a build index: "scene 3" gives buildIndex 3
            // and a cleared name, which is how the simulator tells the two apart.
            if (int index; readInt(cmd.name, index)) {
                if (index < 0) return fail("scene takes a build index of 0 or more");
                cmd.buildIndex = index;
                cmd.name.clear();
            }
        } else if (verb == "button") {
            cmd.kind = SimCommand::Kind::Button;
            cmd.name = rest(body, verb);
            if (cmd.name.empty()) return fail("button takes the name of a button's object");
        } else if (verb == "key") {
            cmd.kind = SimCommand::Kind::Key;
            if (args != 1 || w[1] != "escape") return fail("key takes escape");
            cmd.name = w[1];
        } else if (verb == "clock") {
            cmd.kind = SimCommand::Kind::Clock;
            if (args != 1 || !readHours(w[1], cmd.hours)) return fail("clock takes +H or -H hours (at most 87600)");
        } else if (verb == "focus") {
            cmd.kind = SimCommand::Kind::Focus;
            if (args != 1 || (w[1] != "out" && w[1] != "in")) return fail("focus takes out or in");
            cmd.name = w[1];
        } else if (verb == "touch") {
            cmd.kind = SimCommand::Kind::Touch;
            double px = 0, py = 0;
            if (args != 3 || (w[1] != "down" && w[1] != "move" && w[1] != "up") || !readPixel(w[2], px) ||
                !readPixel(w[3], py))
                return fail("touch takes down, move or up and a pixel: X Y");
            cmd.touch = w[1];
            cmd.x = px;
            cmd.y = py;
        } else if (verb == "store") {
            cmd.kind = SimCommand::Kind::Store;
            if (args < 2) return fail("store takes a key and an integer or a quoted text");
            cmd.name = w[1];
            const std::string value = rest(body.substr(body.find(w[1]) + w[1].size()), "");
            // The integer is tried first: 5 is stored as a number, "5" in quotes as text.
            if (int v; readStoredInt(value, v)) {
                cmd.intValue = v;
            } else {
                // With exceptions off, bad JSON comes back as a discarded value, which is not a
                // string and so fails the same way as a list or a fraction.
                const auto text = nlohmann::json::parse(value, nullptr, false);
                if (!text.is_string()) return fail("store takes a key and an integer or a quoted text");
                cmd.textValue = text.get<std::string>();
            }
        } else if (verb == "restart") {
            cmd.kind = SimCommand::Kind::Restart;
            if (args != 0) return fail("restart takes nothing");
        } else {
            return fail("unknown command '" + engine::excerpt(verb, 40) + "'");
        }
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

SimScript loadSimScript(const std::filesystem::path& file) {
    SimScript script;
    // A named pipe or a device is refused at once, never opened to wait for its writer.
    if (std::string problem = engine::specialFileProblem(file, "a script"); !problem.empty()) {
        script.error = std::move(problem);
        return script;
    }
    engine::SmallFile read = engine::readSmallFile(file, maxScriptBytes);
    if (!read.bytes) {
        script.error = read.problem;
        return script;
    }
    // The bytes are moved into a stream, so a script from a file goes through the same parser and
    // line limits as one from any other stream.
    std::istringstream in(std::move(*read.bytes));
    return parseSimScript(in);
}

}  // namespace tools
