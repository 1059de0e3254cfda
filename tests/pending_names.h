#pragma once
// Types that the game already names (rooms place them, or code creates them) but that belong to work still
// to come. The name walk and the play tests accept these alone; the list empties as they are built.
#include <set>
#include <string>

namespace test {

inline const std::set<std::string> kPendingNames = {
};

}  // namespace test
