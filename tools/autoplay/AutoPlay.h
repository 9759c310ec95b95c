#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/App.h"

namespace autoplay {

// --autoplay and its companions, as the command line set them.
struct Options {
    bool enabled = false;
    int levels = 0;      // levels to win, then quit; 0: keep playing
    bool videos = false; // accept the rewarded videos the end screens offer
    int tries = 5;       // tries per level before the bot gives up
    bool quiet = false;  // no table on stdout (tests read the results instead)
    // Real seconds (the game's unscaled clock) the bot waits for a level, its screens
    // or an ad to end before it gives up (exit code 8); an ad gets at most 120 of them.
    float patience = 300.0f;
    // "expert": the pilot that plans every frame; "casual": a newcomer's late finger
    // and rough holds (see Casual.h), which also buys the upgrades it can afford.
    std::string style = "expert";
    bool Casual() const { return style == "casual"; }
};
Options& CommandLine();

// One level the bot played to its end.
struct LevelResult {
    std::int64_t number = 0; // the level's number as the player sees it (saved count + 1)
    std::string templateName;
    bool won = false;
    // "won", "failed", "no finish" (ran past the finish and nothing ended the level),
    // "stuck" (a level, a screen or an ad that nothing ended: the bot gave up)
    std::string result;
    int tries = 0;
    float seconds = 0;   // of the last try, from the start tap to its end
    std::int64_t gems = 0;
    float flight = 0;    // the sky finish's flight, or without one the highest the racer flew
    int hopelessFrames = 0;
};

// The results of this run, in order.
const std::vector<LevelResult>& Results();
// The log's error lines of this run (the first few of them) and how many there were.
const std::vector<std::string>& ErrorLines();
int ErrorCount();

// Wall-clock seconds the bot spent thinking this run (sensing and planning), for
// the benchmark's account of where the time goes.
double BotSeconds();

// The game's description with the bot's options added; with --autoplay the bot
// starts with the game and plays through the same touch and click input a person
// (or a --script) uses.
engine::App::Game WithAutoPlay(engine::App::Game game);
// The program's exit code: 8 when the bot gave up on a level.
int ExitCode(int appCode);
constexpr int kGaveUpExitCode = 8;

} // namespace autoplay
