#pragma once
// The three buttons of a results screen, one type of each kind per level series. Each leaves the screen
// and writes the whole series of level scores to the save file.
#include "runtime/instance.h"
#include "shell/series.h"

namespace velmo::results {

class ResultsButton : public rt::Instance {
 public:
  explicit ResultsButton(const SeriesRow& s) : series_(s) {}
  void on_create() override;

 protected:
  // The steps every way out of a results screen begins with: the banner goes, a click, an interstitial,
  // and the menu track instead of the play track.
  void begin_exit();
  void save_series();
  void reset_counters();
  const SeriesRow& series_;
};

// objBotonResultadosSol, objBotonResultadosFa, objBotonResultadosDo, objBotonResultadosRit: "Proximo"
// after a pass opens the next level (the world page after the last), "Repetir" after a fail the same.
class NextOrRetryButton : public ResultsButton {
 public:
  using ResultsButton::ResultsButton;
  void on_press() override;
  void on_draw() override;
};

// objLevelSol, objLevelFa, objLevelDo, objLevelRit: "Niveles", to page 1 of the series' world.
class LevelListButton : public ResultsButton {
 public:
  using ResultsButton::ResultsButton;
  void on_press() override;
  void on_draw() override;
};

// objBotonVolverMenuSol, objBotonVolverMenuFa, objBotonVolverMenuDo, objBotonVolverMenuRit: "MENU", to
// the mode choice.
class ResultsMenuButton : public ResultsButton {
 public:
  using ResultsButton::ResultsButton;
  void on_press() override;
  void on_draw() override;
};

}  // namespace velmo::results
