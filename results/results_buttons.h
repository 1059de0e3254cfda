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
  // Every press leaves by the shell's exit sequence and writes the series.
  void save_series();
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
