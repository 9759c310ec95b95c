#include "screens/EndScreensDump.h"

namespace game {

void AddEndScreensDumpSection() {}

} // namespace game
