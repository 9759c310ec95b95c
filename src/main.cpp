#include "engine/app/App.h"
#include "startup/Boot.h"

int main(int argc, char** argv) { return engine::App::Main(argc, argv, game::MakeGame()); }
