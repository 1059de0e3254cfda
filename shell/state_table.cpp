#include "shell/state_table.h"

namespace velmo {

namespace {
constexpr const char* kNombre = "Nombre";
}

SharedStateTable::SharedStateTable(SharedState& s) : s_(s) {
  using S = SharedState;
  for (auto [name, field] : {std::pair{"cara", &S::cara}, {"ojos", &S::ojos}, {"nariz", &S::nariz},
                             {"boca", &S::boca}, {"pelo", &S::pelo}, {"accesorio", &S::accesorio},
                             {"orejas", &S::orejas}, {"control", &S::control}})
    add(name, [field](S& st) { return &(st.*field); });
  names_.push_back(kNombre);
  for (auto [name, field] : {std::pair{"clavesol", &S::clavesol}, {"clavefa", &S::clavefa},
                             {"clavedo", &S::clavedo}, {"alteracion", &S::alteracion}, {"ganar", &S::ganar},
                             {"nivel", &S::nivel}, {"nivelF", &S::nivelF}, {"nivelC", &S::nivelC},
                             {"scoretotal", &S::scoretotal}, {"marcador", &S::marcador}})
    add(name, [field](S& st) { return &(st.*field); });
  add_family("sol", kLevels, [](S& st, int n) { return &st.sol[n]; });
  add_family("Fa", kLevels, [](S& st, int n) { return &st.Fa[n]; });
  add_family("do", kLevels, [](S& st, int n) { return &st.do_[n]; });
  for (auto [name, field] : {std::pair{"contador", &S::contador}, {"correcto", &S::correcto},
                             {"nivelR", &S::nivelR}})
    add(name, [field](S& st) { return &(st.*field); });
  add_family("rit", kLessons, [](S& st, int n) { return &st.rit[n]; });
  defaulted_ = int(names_.size());
  for (auto [name, field] : {std::pair{"swich", &S::swich}, {"C0", &S::C0}, {"A", &S::A}, {"B", &S::B},
                             {"C", &S::C}, {"D", &S::D}, {"E", &S::E}, {"F", &S::F}, {"G", &S::G},
                             {"D1", &S::D1}, {"E1", &S::E1}, {"F1", &S::F1}, {"G1", &S::G1},
                             {"A1", &S::A1}, {"B1", &S::B1}})
    add(name, [field](S& st) { return &(st.*field); });
}

void SharedStateTable::add(const std::string& name, Field f) {
  names_.push_back(name);
  reals_[name] = std::move(f);
}

void SharedStateTable::add_family(const std::string& prefix, int last,
                                  std::function<double*(SharedState&, int)> at) {
  for (int n = 1; n <= last; ++n) add(prefix + std::to_string(n), [at, n](SharedState& st) { return at(st, n); });
}

double* SharedStateTable::real(const std::string& name) const {
  auto it = reals_.find(name);
  return it == reals_.end() ? nullptr : it->second(s_);
}

std::optional<rt::Value> SharedStateTable::get(const std::string& name) const {
  if (name == kNombre) return rt::Value(std::vector<std::string>(s_.Nombre.begin(), s_.Nombre.end()));
  if (double* d = real(name)) return rt::Value(*d);
  return std::nullopt;
}

bool SharedStateTable::set(const std::string& name, const rt::Value& v) {
  if (name == kNombre) {
    const auto* list = std::get_if<std::vector<std::string>>(&v);
    if (!list || list->size() > s_.Nombre.size()) return false;
    for (std::size_t i = 0; i < s_.Nombre.size(); ++i) s_.Nombre[i] = i < list->size() ? (*list)[i] : "";
    return true;
  }
  double* d = real(name);
  const double* n = std::get_if<double>(&v);
  if (!d || !n) return false;
  *d = *n;
  return true;
}

SharedStateTable& state_table() {
  static SharedStateTable t(state());
  return t;
}

}  // namespace velmo
