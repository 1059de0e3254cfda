/*
 * Maps global names to fields of one SharedState, so text-driven callers can read and write it.
 * The constructor fills an ordered name list and a map from name to field pointer; get() and set()
 * then look names up there. The player's name is the exception: it is a list of strings, handled
 * before the numeric lookup. The table stores pointers into the state, which must therefore
 * outlive it.
 */
#include "shell/state_table.h"

namespace velmo {

namespace {
constexpr const char* kNombre = "Nombre";

// A slot holds one letter of the name keyboard. Room for any one character with its accents, so a slot
// from a hand-edited file or a command keeps its letter, but a long text never reaches the drawing.
constexpr std::size_t kMaxSlotBytes = 8;

// UTF-8 continuation bytes have the top bits 10; the cast keeps a signed char from disturbing the
// comparison.
bool continues_a_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cut at a whole UTF-8 character, never inside one.
std::string bounded_slot(const std::string& slot) {
  if (slot.size() <= kMaxSlotBytes) return slot;
  // Index 8 exists because the slot is longer than that. With three 3-byte characters, bytes 8 and
  // 7 are continuations, so the cut falls at 6 and two whole characters remain.
  std::size_t end = kMaxSlotBytes;
  while (end > 0 && continues_a_character(slot[end])) --end;
  return slot.substr(0, end);
}
}  // namespace

SharedStateTable::SharedStateTable(SharedState& s) : s_(s) {
  for (auto [name, field] : {std::pair{"cara", &s.cara}, {"ojos", &s.ojos}, {"nariz", &s.nariz}, {"boca", &s.boca},
                             {"pelo", &s.pelo}, {"accesorio", &s.accesorio}, {"orejas", &s.orejas},
                             {"control", &s.control}})
    add(name, *field);
  // Listed but not mapped, so real() gives null for it.
  names_.push_back(kNombre);
  for (auto [name, field] : {std::pair{"clavesol", &s.clavesol}, {"clavefa", &s.clavefa}, {"clavedo", &s.clavedo},
                             {"alteracion", &s.alteracion}, {"ganar", &s.ganar}, {"nivel", &s.nivel},
                             {"nivelF", &s.nivelF}, {"nivelC", &s.nivelC}, {"scoretotal", &s.scoretotal},
                             {"marcador", &s.marcador}})
    add(name, *field);
  add_family("sol", s.sol);
  add_family("Fa", s.Fa);
  add_family("do", s.do_);
  for (auto [name, field] : {std::pair{"contador", &s.contador}, {"correcto", &s.correcto}, {"nivelR", &s.nivelR}})
    add(name, *field);
  add_family("rit", s.rit);
  // Taken between the two groups, so it counts just the names added so far, 372 of them; moving an
  // add across this line changes the split.
  defaulted_ = int(names_.size());
  for (auto [name, field] : {std::pair{"swich", &s.swich}, {"C0", &s.C0}, {"A", &s.A}, {"B", &s.B}, {"C", &s.C},
                             {"D", &s.D}, {"E", &s.E}, {"F", &s.F}, {"G", &s.G}, {"D1", &s.D1}, {"E1", &s.E1},
                             {"F1", &s.F1}, {"G1", &s.G1}, {"A1", &s.A1}, {"B1", &s.B1}})
    add(name, *field);
}

void SharedStateTable::add(const std::string& name, double& field) {
  names_.push_back(name);
  reals_[name] = &field;
}

template <std::size_t N>
void SharedStateTable::add_family(const std::string& prefix, std::array<double, N>& members) {
  // Starts at 1, so the unused index 0 gets no name: an array of 114 yields "sol1" to "sol113".
  for (std::size_t n = 1; n < N; ++n) add(prefix + std::to_string(n), members[n]);
}

double* SharedStateTable::real(const std::string& name) const {
  auto it = reals_.find(name);
  return it == reals_.end() ? nullptr : it->second;
}

std::optional<rt::Value> SharedStateTable::get(const std::string& name) const {
  if (name == kNombre) return rt::Value(std::vector<std::string>(s_.Nombre.begin(), s_.Nombre.end()));
  if (double* d = real(name)) return rt::Value(*d);
  return std::nullopt;
}

bool SharedStateTable::set(const std::string& name, const rt::Value& v) {
  if (name == kNombre) {
    const auto* list = std::get_if<std::vector<std::string>>(&v);
    // Refused before any slot is written, so a bad value leaves the old name whole.
    if (!list || list->size() > s_.Nombre.size()) return false;
    for (std::size_t i = 0; i < s_.Nombre.size(); ++i) s_.Nombre[i] = i < list->size() ? bounded_slot((*list)[i]) : "";
    return true;
  }
  double* d = real(name);
  const double* n = std::get_if<double>(&v);
  // An unknown name or a value that is not a number changes nothing. Accepted numbers are stored
  // as given, without a range check.
  if (!d || !n) return false;
  *d = *n;
  return true;
}

}  // namespace velmo
