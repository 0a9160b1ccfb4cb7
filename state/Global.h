// Global: the component on the scene's root object and the game's one shared store.
//
// Its class-wide fields are the whole game state: every component reads and writes them
// directly, and the save file keeps the flag arrays, the inventory list and `resume`.
// Its instance fields are the scene references and texts set in the scene data.
// Components find the instance through the root of their own object:
//     Global* g = Global::of(*this);
//
// Where things live: the class-wide fields and their program-start values are listed once,
// in GLOBAL_CLASS_WIDE_FIELDS below (state/Global_statics.cpp defines and resets them from
// it, the scenario runner shows them from it); the field table is in
// state/Global.cpp. Each area above state defines its operations in its own files (named
// below) and adds them to the table, with its steps of Global's engine events, as a
// GlobalPart when the game registers the area; so state never depends on the areas above it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/tween.h"
#include "platform/types.h"
#include "state/savefile/array_list.h"
#include "state/savefile/save_data.h"

// Components that Global refers to (each defined by its own area).
class Zoom_Touch;
class box_add;
class EMP_Script;
class Custom_Script;
class MyScreenShot;

class Global;
class SoundPlayer;

// What an area adds to Global: operations that the game schedules by name, and its steps of
// Global's engine events (each may be null). Parts run their steps in the order they were
// added, which is the areas' order (services, scenes, items, puzzles).
struct GlobalPart {
    struct Op {
        std::string name;
        void (Global::*fn)();
        std::string about = {};  // one line of meaning, for the components reference
    };
    std::string area;
    std::vector<Op> ops = {};
    void (Global::*onCreate)() = nullptr;
    void (Global::*onStart)() = nullptr;
    void (Global::*onUpdate)() = nullptr;
    // References of Global that the area's components need (see eng::FieldDesc::neededBelow).
    struct Need {
        std::string field, type, what;
    };
    std::vector<Need> needs = {};
};

class Global : public eng::Component {
    ENG_COMPONENT(Global)
public:
    // The scene's Global as a component finds it: on the root of the component's own object.
    // Null while the component is not in a scene with a Global.
    static Global* of(const eng::Component& from);

    // Adds an area's operations to Global's table and its engine-event steps; an area added
    // again (a second registry, as tests make) changes nothing.
    static void addPart(GlobalPart part);

    using SaveData = save::SaveData;
    using InnerList = std::vector<std::string>;

    // ---- Class-wide state ------------------------------------------------------------

    using InnerLists = std::array<InnerList*, 11>;

    // Every class-wide field once, as X(type, name, program-start value): the list declares
    // them here, state/Global_statics.cpp defines them and resetStatics gives each its value,
    // and the scenario runner's `expect global` shows each by name (state/global_fields.cpp).
    // Types are spelt as outside the class; the program-start values are read only inside
    // Global's own members.
#define GLOBAL_CLASS_WIDE_FIELDS(X)                                                                                          \
    /* Progress flags, 105 each at start (a loaded file may hold other lengths), indexed by */                               \
    /* the numbers in the scene's object names and fields. Saved. */                                                         \
    X(std::vector<bool>, hit_arr, SaveData::initial().hit_arr)           /* an inventory object was used on drop target n */ \
    X(std::vector<bool>, obj_arr, SaveData::initial().obj_arr)           /* collectable n was picked up */                   \
    X(std::vector<bool>, obj_eff_arr1, SaveData::initial().obj_eff_arr1) /* collectable n's appear effect has played */      \
    X(std::vector<bool>, seen_arr, SaveData::initial().seen_arr)         /* clue n has been seen */                          \
    X(std::vector<bool>, code_arr, SaveData::initial().code_arr)         /* the puzzle or lock of zoom view n is solved */   \
    X(std::vector<bool>, door_arr, SaveData::initial().door_arr)         /* door n is open */                                \
    /* Inventory: one item number per slot (0 = empty picture); entry k is child k of `Boxes`. Saved. */                     \
    X(save::ArrayList, inv_arr, SaveData::initial().inv_arr)                                                                 \
    X(bool, resume, SaveData::initial().resume) /* a game is in progress (the title page offers Resume). Saved. */           \
    /* Views on screen. */                                                                                                   \
    X(int, current_bg, 1)                                 /* room view "Bg" + n under the canvas */                          \
    X(int, left_bg_num, 0)                                /* where the arrows lead; 0 = no arrow */                          \
    X(int, right_bg_num, 0)                                                                                                  \
    X(bool, zoom, false)                                  /* a zoom view is open */                                          \
    X(int, current_zoom, 1)                               /* zoom view "zoom" + n opened last */                             \
    X(bool, inner_open, false)                            /* an inner view is open */                                        \
    X(int, current_inner_num, 0)                          /* inner view "inner" + k */                                       \
    X(eng::GameObject, current_inner_box, eng::GameObject{}) /* the inventory object that opened it */                       \
    /* Input gates. */                                                                                                       \
    X(bool, menu_open, false)                                                                                                \
    X(bool, mouse_enabled, true)                                                                                             \
    X(bool, i_box_move, true)                             /* inventory column scroll buttons */                              \
    X(bool, ibox_moving, true)                                                                                               \
    X(int, tween_val, 0)                                  /* item number of the object flying into the inventory */          \
    X(int, remove_iobj, 0)                                /* item number waiting for its delayed removal */                  \
    /* Sound, score, layout. */                                                                                              \
    X(bool, vfx_sound, true)                              /* sound effects on (music ignores it); not saved */               \
    X(int, Score, 500)                                                                                                       \
    X(float, ss_scale, 1.0f)                              /* scale of the zoom background */                                 \
    X(float, screen_fit, 0.01f)                           /* divisor of the phone formula for the zoom background */         \
    X(eng::Vec3, ibox_pos, (eng::Vec3{0, 0, 0}))          /* local position of the pop-up inventory box */                   \
    X(std::string, game_name, "Tarvo_Brennock_Escape_Game") /* base name of the save file: the scene's game name, set on creation */                                 \
    X(std::string, website_name, "tarvobrennock.example") /* the hosting page's domain; the maker's portal at start */       \
    /* Inner views: list k holds the opening item number, then the seen flags it sets. */                                    \
    X(Global::InnerList, inner1, InnerList{})                                                                                \
    X(Global::InnerList, inner2, InnerList{})                                                                                \
    X(Global::InnerList, inner3, InnerList{})                                                                                \
    X(Global::InnerList, inner4, InnerList{})                                                                                \
    X(Global::InnerList, inner5, InnerList{})                                                                                \
    X(Global::InnerList, inner6, InnerList{})                                                                                \
    X(Global::InnerList, inner7, InnerList{})                                                                                \
    X(Global::InnerList, inner8, InnerList{})                                                                                \
    X(Global::InnerList, inner9, InnerList{})                                                                                \
    X(Global::InnerList, inner10, InnerList{})                                                                               \
    /* inner_arr[k] (1 to 10) is the list innerk itself; entry 0 is a placeholder (null). */                                 \
    X(Global::InnerLists, inner_arr,                                                                                         \
      (InnerLists{nullptr, &inner1, &inner2, &inner3, &inner4, &inner5, &inner6, &inner7, &inner8, &inner9, &inner10}))

#define GLOBAL_DECLARE_CLASS_WIDE(type, name, initial) static type name;
    GLOBAL_CLASS_WIDE_FIELDS(GLOBAL_DECLARE_CLASS_WIDE)

    // Brings every class-wide field back to its program-start value (registered with
    // eng::registerStaticsReset; the game itself never calls it).
    static void resetStatics();

    // ---- Scene references and texts (the scene data sets them by name) -----------------

    std::string walkthrough;  // walkthrough page (web build)
    std::string youtube;      // walkthrough video, without its scheme
    std::string android;      // the game's store page
    eng::TextKey instruction;  // instruction text
    std::string web_home;     // the maker's portal home page, opened by the web logo
    bool testing = true;      // test button and developer overlay
    eng::GameObject Canvas;
    eng::ComponentRef<::MyScreenShot> MyScreenShot;
    eng::GameObject zoom_container;
    eng::ComponentRef<::Zoom_Touch> Zoom_Touch;
    eng::ComponentRef<::box_add> box_add;
    eng::ComponentRef<::EMP_Script> EMP_Script;
    eng::GameObject iBox;  // slot template: child i pictures item i
    eng::GameObject obj_coll_eff, BlueStar_eff;
    eng::GameObject Boxes;  // one slot object per inv_arr entry
    eng::ComponentRef<::Custom_Script> Custom_Script;
    eng::GameObject inst_txt;
    eng::GameObject tween_mc;
    eng::GameObject testing_mc;
    eng::GameObject Prefab_Move_effect;

    // ---- Operations, by area ----------------------------------------------------------

    // Save file (state/Global_save.cpp).
    void SaveGame();
    void LoadGame();
    void ResetData();
    void SyncFiles();
    std::string saveFilePath();  // persistent data folder + "/" + game_name + ".txt"
    bool saveFileExists();

    // Condition strings and item removal (state/Global_conditions.cpp).
    void iobj_remove_conditions(const std::string& cond_str, const std::string& iobj_str);
    void iobj_remove_fun(int remove_val);
    void iobj_remove_global();
    bool condition_check(int val1, int val2);

    // Engine events: each runs the steps that the areas' parts give, in their order.
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    eng::GameObject canvas(std::string_view path) const;  // an object under Canvas
    bool condition_holds(const std::string& cond);  // problems with the string go to the debug log

    // ---- The services area (services/) ----

    // The hosting page of the web build and its portal ads (services/Global_web.cpp): the
    // page calls vesta_call with its domain; expose_to_page (on creation) makes it callable
    // by name. The site check downloads the ad controller (a JSON array of WebNames); each
    // ad point calls play_web_ad, which picks the network of the hosting domain and calls
    // its page function. All of it acts on the web build only.
    struct WebNames {  // one element of the ad controller
        std::string gd_websites, a4g_websites, adinplay_websites, cpm_websites;
        std::string others_ad;  // names one of the four fields: the network of every other domain
    };
    void expose_to_page();
    void vesta_call(const std::string& domain);
    void check_website(int val);  // 0: the portal's mirror; 1: the maker's endpoint
    void play_web_ad();
    void gd_ads_calling();
    void skip_adfun();
    void gd_ad_fun();
    void a4g_ad_fun();
    void adinplay_ad_fun();
    void cpm_ad_fun();
    static bool adControllerLoaded() { return ad_json; }
    const std::vector<WebNames>& webNames() const { return web_names; }

    // Sound (state/Global_sound.cpp): effects are skipped while they are switched off, the
    // music ("Bg_snd") never; the scene's sound table (a SoundPlayer) plays them.
    void Play_Sound(const std::string& snd_name);
    void Stop_Sound(const std::string& snd_name);

    // ---- The scenes area (scenes/) ----

    // Start-up, the every-frame step and the small operations of rooms, zoom views and
    // buttons (scenes/Global_scenes.cpp).
    void start_up();    // on start
    void frame_step();  // every frame
    void box_change_fun();
    void mouse_enab_fun();
    void testing_disable();
    void open_eff_fun(eng::GameObject node);

    // What answers the player (scenes/Global_feedback.cpp), drawing and sound only: a short
    // caption at the picture's foot ("inventory/caption"), taken away kCaptionTime after the
    // newest one; and the moment of a success inside the open close-up, a glow
    // ("zoom_container/solved_glow") and the chime "Solved_snd", over within the 0.3 s before
    // the view reacts. An empty text or a missing object shows nothing.
    static constexpr float kCaptionTime = 2.5f, kGlowIn = 0.08f, kGlowOut = 0.2f;
    // Local y between two slots of the inventory column (items/box_add.h lays them out, the
    // scroll buttons step by it): four 110-px slots and their gaps fill the slot window.
    static constexpr float kSlotPitch = 1.16f;
    void show_caption(const eng::TextKey& text);
    void caption_hide();
    void solved_moment();
    void test_fun(const std::string& zoomnum, bool clue, const std::string& remove, int hint);
    void screenshot_capture();  // the room on screen captured, as a view opens over it

    // The inventory column's scroll steps, one slot at a time, from the panel's buttons
    // (scenes/Global_scroll.cpp).
    void up_arw_fun();
    void down_arw_fun();
    void i_box_move_enab_fun();

    // ---- The items area (items/) ----

    // The collection's particle burst at `node` (items/Global_items.cpp).
    void obj_col_eff_fun(eng::GameObject node);

    // ---- The puzzles area (puzzles/) ----

    // What every puzzle shares (puzzles/Global_puzzles.cpp): the shake of the whole picture
    // with the refused-press sound for a refused move, and the notice that the skip shows a short ad, slid in
    // once per run (never on the phone) and taken away 10 s later.
    void shake_effect();
    void skip_ad_alert_show();
    void ad_alert_hide();

    // The saved part of the state, copied out of and into the class-wide fields.
    static SaveData saveData();
    static void applySaveData(SaveData data);

private:
    std::vector<WebNames> web_names;     // the ad controller once loaded; element 0 is used
    bool gd_ads_repeating_ = false;      // the "others" ad schedule runs (there is only one)
    void web_page_call(const char* function);

    // The class-wide fields only Global's own operations see (not shown by `expect global`),
    // as X(type, name, program-start value).
#define GLOBAL_PRIVATE_CLASS_WIDE_FIELDS(X)                                                            \
    X(std::string, current_version, ESCAPE_VERSION) /* the title page's (ui.title.version); escape_version.h */ \
    X(bool, ad_json, false)      /* the ad-controller file has been loaded */                        \
    X(bool, ad_alert_val, false) /* the ad notice has been shown in this run */
    GLOBAL_PRIVATE_CLASS_WIDE_FIELDS(GLOBAL_DECLARE_CLASS_WIDE)
#undef GLOBAL_DECLARE_CLASS_WIDE

    double caption_until_ = 0;  // the newest caption's end (an older hide leaves it)
    eng::Tween glow_;
    SoundPlayer* sound_table();
    eng::ComponentRef<SoundPlayer> sound_table_;  // found on first use
};

// What Global's sound operations need from the scene's sound table (AudioManager).
class SoundPlayer {
public:
    virtual void Play_Sound(const std::string& name) = 0;
    virtual void Stop_Sound(const std::string& name) = 0;

protected:
    ~SoundPlayer() = default;
};

// What item removal needs from the inventory box: `box_add` implements it to take one
// slot object out of the column (destroying it and closing the gap). It is called while
// the entry is still in inv_arr, because the slot is found by the entry's position.
class InventorySlots {
public:
    virtual void i_remove(eng::GameObject slot) = 0;

protected:
    ~InventorySlots() = default;
};
