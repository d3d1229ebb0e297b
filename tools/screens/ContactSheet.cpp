/*
 * Turns the results of screen checks into one HTML table, a row for each screen and a column for
 * each window size. A first pass over the entries gathers the row order, an index by screen and
 * size, and the count of entries with faults; a second walks rows and columns and looks each cell
 * up in that index. The index points into the caller's entries, so they must stay put until the
 * page is written.
 */
#include "tools/screens/ContactSheet.h"

#include <fstream>
#include <map>

namespace tools {

namespace {

// Works byte by byte, so an ampersand it adds is not escaped again. Quotes are replaced because
// the result also goes inside double-quoted attributes.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string sizeName(Window w) { return std::to_string(w.width) + "x" + std::to_string(w.height); }

}  // namespace

std::vector<Window> checkedWindows() { return {{540, 960}, {1080, 2400}, {1536, 2048}, {1280, 720}, {400, 1000}}; }

bool writeContactSheet(const std::vector<SheetEntry>& entries, const std::vector<Window>& windows,
                       const std::filesystem::path& page) {
    std::vector<std::string> screens;
    std::map<std::pair<std::string, std::string>, const SheetEntry*> cells;
    size_t failing = 0;
    for (const SheetEntry& e : entries) {
        // Only the previous name is compared: entries A, A, B give rows A and B, but A, B, A give
        // row A twice, so a screen's entries must be adjacent.
        if (cells.empty() || screens.back() != e.screen) screens.push_back(e.screen);
        // A later entry for the same screen and size replaces the earlier one, though both count
        // in the totals.
        cells[{e.screen, sizeName(e.window)}] = &e;
        failing += !e.faults.empty();
    }
    std::ofstream html(page);
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Chainfall screens</title>\n"
            "<style>body{font-family:sans-serif;background:#222;color:#eee}td{vertical-align:top;padding:6px}"
            "img{width:200px;border:1px solid #555}.bad img{border:3px solid #e44}ul{max-width:220px;font-size:11px;"
            "color:#f99;padding-left:14px}</style></head><body>\n<h1>Chainfall screens</h1>\n<p>"
         << entries.size() << " pictures, " << failing << " with faults.</p>\n<table>\n<tr><th></th>";
    for (const Window w : windows) html << "<th>" << sizeName(w) << "</th>";
    html << "</tr>\n";
    for (const std::string& screen : screens) {
        html << "<tr><th>" << escaped(screen) << "</th>";
        for (const Window w : windows) {
            const auto found = cells.find({screen, sizeName(w)});
            // The empty cell keeps the pictures after it under their own columns.
            if (found == cells.end()) {
                html << "<td></td>";
                continue;
            }
            const SheetEntry& e = *found->second;
            html << "<td" << (e.faults.empty() ? "" : " class=\"bad\"") << ">";
            if (!e.picture.empty())
                html << "<a href=\"" << escaped(e.picture) << "\"><img src=\"" << escaped(e.picture) << "\" alt=\""
                     << escaped(screen) << "\"></a>";
            if (!e.faults.empty()) {
                html << "<ul>";
                for (const ScreenFault& f : e.faults) html << "<li>" << escaped(f.rule) << ": " << escaped(f.what) << "</li>";
                html << "</ul>";
            }
            html << "</td>";
        }
        html << "</tr>\n";
    }
    html << "</table>\n</body></html>\n";
    return static_cast<bool>(html);
}

}  // namespace tools
