#include "platform/texts.h"

#include <algorithm>
#include <cctype>

namespace eng {

const TextTable& builtinTexts() {
    // The same texts as the "ui." keys of the bundled game's lang/en.json (a test compares).
    static const TextTable table = {
        {"ui.title.version", "Current version {version}"},
        {"ui.hints.title", "Hints"},
        {"ui.hints.count", "Hint {n} of {total}"},
        {"ui.hints.none", "There is no hint for this place."},
        {"ui.exit.title", "Exit Game"},
        {"ui.exit.message", "Do you really want to exit?"},
        {"ui.exit.yes", "Yes"},
        {"ui.exit.no", "No"},
        {"ui.walkthrough.offer.title", "Watch Walkthrough"},
        {"ui.walkthrough.offer.message", "Are you ready to watch an ad completely to see a video?"},
        {"ui.walkthrough.help.title", "Need Help"},
        {"ui.walkthrough.help.message", "Watch our Walkthrough for this Game"},
        {"ui.walkthrough.watch", "Watch"},
        {"ui.walkthrough.no", "No, thanks"},
        {"ui.walkthrough.sorry.title", "Sorry"},
        {"ui.walkthrough.sorry.message", "Watch a ad complete to see walkthrough"},
        {"ui.walkthrough.sorry.ok", "Ok"},
        {"ui.rating.title", "Like this game?"},
        {"ui.rating.message", "Please rate to support future updates!"},
        {"ui.rating.rate", "Rate app"},
        {"ui.rating.later", "later"},
        {"ui.rating.no", "No, thanks"},
        {"ui.ads.reward_in", "Reward in {seconds} s"},
        {"ui.ads.reward_earned", "Reward earned"},
        {"ui.ads.close_in", "Close in {seconds} s"},
        {"ui.save.title", "Progress cannot be saved"},
        {"ui.save.message",
         "The game cannot keep its save file: {reason}.\nYou can play on, but your progress will be lost when the game "
         "closes."},
        {"ui.save.play", "Play without saving"},
        {"ui.save.quit", "Quit"},
    };
    return table;
}

std::string fillText(std::string_view text, const TextArgs& args) {
    if (args.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            const size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view name = text.substr(i + 1, close - i - 1);
                const auto it = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
                if (it != args.end()) {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

namespace {

// "pt_PT.UTF-8" -> "pt-pt"; "C" and "POSIX" say nothing of a language.
std::string normalTag(std::string_view tag) {
    tag = tag.substr(0, tag.find_first_of(".@"));
    std::string s;
    for (char c : tag) s += c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    if (s == "c" || s == "posix") s.clear();
    return s;
}

std::string_view primary(std::string_view tag) { return tag.substr(0, tag.find('-')); }

}  // namespace

std::string matchLanguage(const std::vector<std::string>& preferred, const std::vector<std::string>& available) {
    for (const std::string& want : preferred) {
        const std::string w = normalTag(want);
        if (w.empty()) continue;
        for (const std::string& a : available)
            if (normalTag(a) == w) return a;
        // The same language in another region: the first such table (in sorted order).
        for (const std::string& a : available) {
            const std::string n = normalTag(a);
            if (primary(n) == primary(w)) return a;
        }
    }
    return std::string(kFallbackLanguage);
}

void Texts::pick() {
    std::vector<std::string> wanted;
    if (!asked_.empty()) wanted.push_back(asked_);
    wanted.insert(wanted.end(), preferred_.begin(), preferred_.end());
    std::vector<std::string> loaded;
    for (const auto& [tag, table] : tables_) loaded.push_back(tag);
    language_ = matchLanguage(wanted, loaded);
    ++generation_;
}

void Texts::setTables(TextTables tables) {
    tables_ = std::move(tables);
    pick();
}

std::vector<std::string> Texts::languages() const {
    std::vector<std::string> out = fetchable_;
    for (const auto& [tag, table] : tables_) out.push_back(tag);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void Texts::prefer(std::vector<std::string> preferred) {
    preferred_ = std::move(preferred);
    pick();
}

void Texts::ask(std::string tag) {
    asked_ = std::move(tag);
    pick();
}

void Texts::setSource(std::vector<std::string> tags, Fetch fetch) {
    fetchable_ = std::move(tags);
    fetch_ = std::move(fetch);
}

bool Texts::canFetch(std::string_view tag) const {
    return fetch_ && std::find(fetchable_.begin(), fetchable_.end(), tag) != fetchable_.end();
}

void Texts::fetch(const std::string& tag, std::function<void(std::optional<TextTable>)> done) const {
    if (canFetch(tag)) fetch_(tag, std::move(done));
    else done(std::nullopt);
}

bool Texts::choose(std::string_view tag) {
    if (tag != kFallbackLanguage && !tables_.contains(tag)) return false;
    language_ = std::string(tag);
    ++generation_;
    return true;
}

void Texts::addTable(std::string tag, TextTable table) {
    tables_[std::move(tag)] = std::move(table);
    ++generation_;
}

bool Texts::knows(std::string_view key) const {
    if (const auto en = tables_.find(kFallbackLanguage); en != tables_.end() && en->second.contains(key)) return true;
    return builtinTexts().contains(key);
}

std::string Texts::resolve(std::string_view key, const TextArgs& args) const {
    if (key.empty()) return {};
    for (std::string_view tag : {std::string_view(language_), kFallbackLanguage}) {
        const auto t = tables_.find(tag);
        if (t == tables_.end()) continue;
        if (const auto it = t->second.find(key); it != t->second.end()) return fillText(it->second, args);
    }
    if (const auto it = builtinTexts().find(key); it != builtinTexts().end()) return fillText(it->second, args);
    return std::string(key);
}

}  // namespace eng
