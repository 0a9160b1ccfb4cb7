// The texts a player reads, by key, in the languages the game's tables give.
//
// Contract:
// - A table is one language's texts by key, read from `lang/LANG.json` of the scene folder
//   (platform/loader/text_tables.h). The game knows no list of languages: the tables it has
//   are the languages it offers. "en" is the fallback of every other table.
// - resolve(key) gives the chosen language's text, else English, else the game code's own
//   built-in English text (keys under "ui."), else the key itself (a key that no table has
//   never loads, so this shows only a text set by code with a wrong key).
// - `{name}` in a text is replaced by the value of that name in the arguments; a name
//   without a value stays as it is written.
// - A Text part whose `key` is set shows resolve(key, args); Engine::setLanguage resolves
//   every such part again (scene and templates), so a language change needs no restart.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// A component field or record member that names a text by its key; its kind is "text".
// "" is no text.
struct TextKey {
    std::string key;
    bool empty() const { return key.empty(); }
    friend bool operator==(const TextKey&, const TextKey&) = default;
};

// The values put into a text's {name}s, by name.
using TextArgs = std::vector<std::pair<std::string, std::string>>;

using TextTable = std::map<std::string, std::string, std::less<>>;
using TextTables = std::map<std::string, TextTable, std::less<>>;  // by language tag

inline constexpr std::string_view kFallbackLanguage = "en";

// The game code's own English texts (the "ui." keys): what a scene folder without them shows.
const TextTable& builtinTexts();

// `text` with each {name} of `args` put in.
std::string fillText(std::string_view text, const TextArgs& args);

// The table among `available` that suits a player who reads the languages `preferred`, in
// order ("de-AT", "pt_PT.UTF-8", "fr"): the first preferred language with a table of its
// exact tag, else of the same language ("de-AT" finds "de", "pt" and "pt-PT" find "pt-BR");
// "en" when none does. Tags compare without case, with "_" as "-", encodings ("." on) left out.
std::string matchLanguage(const std::vector<std::string>& preferred, const std::vector<std::string>& available);

class Texts {
public:
    // The tables of the loaded scene; the language is picked again from the preferences.
    void setTables(TextTables tables);
    const TextTables& tables() const { return tables_; }
    // The languages offered: the tags of the tables and of those the source can fetch, sorted.
    std::vector<std::string> languages() const;

    // The player's languages in order (the system's), used when tables are set.
    void prefer(std::vector<std::string> preferred);
    const std::vector<std::string>& preferred() const { return preferred_; }
    // A language asked for from outside the game (--lang, the web page's lang parameter):
    // it comes before the system's, and the game's saved choice does not override it.
    void ask(std::string tag);
    const std::string& asked() const { return asked_; }

    // Where tables that the scene folder did not hold come from (the web page serves the
    // tables beside the game and packs only English and the language of the start): `tags`
    // are the languages it can give, `fetch` gets one and calls `done` with its table (none
    // when it could not).
    using Fetch = std::function<void(const std::string& tag, std::function<void(std::optional<TextTable>)> done)>;
    void setSource(std::vector<std::string> tags, Fetch fetch);
    bool canFetch(std::string_view tag) const;
    void fetch(const std::string& tag, std::function<void(std::optional<TextTable>)> done) const;

    // The language shown: a tag of a table, or "en".
    const std::string& language() const { return language_; }
    // Shows `tag` (a table's tag; anything else is refused with false).
    bool choose(std::string_view tag);
    // Adds (or replaces) one language's table, e.g. one fetched after the start.
    void addTable(std::string tag, TextTable table);

    // Whether a scene may name `key`: English has it, or the built-in texts do.
    bool knows(std::string_view key) const;
    std::string resolve(std::string_view key, const TextArgs& args = {}) const;
    // Rises at every change of the language or its tables.
    uint64_t generation() const { return generation_; }

private:
    void pick();

    TextTables tables_;
    std::vector<std::string> preferred_;
    std::string asked_;
    std::vector<std::string> fetchable_;
    Fetch fetch_;
    std::string language_{kFallbackLanguage};
    uint64_t generation_ = 1;
};

}  // namespace eng
