/*
 * Builds the level list in code, one page at a time: Start reads the saved levels and works out
 * how many rows fit, and ShowPage makes the row objects under the scene's container. The rows'
 * keys call back into this class, which passes the work to CustomLevels and shows a refusal in the
 * status line. Deleting takes two steps, with AskDelete holding the entry until ConfirmDelete or
 * KeepLevel. ShowPage rewrites the status line, so a message must be set after it.
 */
#include "editor/CustomLevelsScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "editor/CustomLevels.h"
#include "engine/GameObject.h"
#include "engine/PageAddress.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {
const Color kRow{0.13f, 0.16f, 0.26f, 1}, kEdit{0.24f, 0.46f, 0.86f, 1}, kWhite{1, 1, 1, 1};
const Color kQuiet{0.72f, 0.76f, 0.86f, 1};
constexpr float kRowWidth = 640, kRowHeight = 104, kKey = 92;

// Both anchors are the same point, so sizeDelta is the full size and position is the pivot's
// offset from that point.
GameObject* Child(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                  Vector2 pivot) {
  GameObject* o = GameObject::Create(name);
  o->transform().SetParent(&parent->transform(), false);
  RectTransform* r = o->AddComponent<RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  r->pivot = pivot;
  return o;
}

// touch decides whether the shape takes taps: rows and keys do, while thumbnails and stars let a
// tap through to the row behind them.
Image* Fill(GameObject* o, Color colour, float corner, bool touch) {
  Image* image = o->AddComponent<Image>();
  image->color = colour;
  image->cornerRadius = corner;
  image->raycastTarget = touch;
  return image;
}

Text* Label(GameObject* o, const std::string& words, float size, Color colour, const char* alignment) {
  Text* t = o->AddComponent<Text>();
  t->text = words;
  t->fontSize = size;
  t->color = colour;
  t->alignment = alignment;
  t->raycastTarget = false;
  return t;
}
}  // namespace

void CustomLevelsScreen::Reflect(TypeBuilder<CustomLevelsScreen>& t) {
  t.Field("rows", &CustomLevelsScreen::rows)
      .Field("status", &CustomLevelsScreen::status)
      .Field("empty", &CustomLevelsScreen::empty)
      .Field("previous", &CustomLevelsScreen::previous)
      .Field("next", &CustomLevelsScreen::next)
      .Field("offer", &CustomLevelsScreen::offer)
      .Field("offerTitle", &CustomLevelsScreen::offerTitle)
      .Field("deleteConfirm", &CustomLevelsScreen::deleteConfirm)
      .Field("deleteTitle", &CustomLevelsScreen::deleteTitle)
      .Field("rowStep", &CustomLevelsScreen::rowStep)
      .Field("reservedUnits", &CustomLevelsScreen::reservedUnits);
  t.Operation("NewLevel", &CustomLevelsScreen::NewLevel)
      .Operation("BackToCampaign", &CustomLevelsScreen::BackToCampaign)
      .Operation("NextPage", &CustomLevelsScreen::NextPage)
      .Operation("PreviousPage", &CustomLevelsScreen::PreviousPage)
      .Operation("PlayShared", &CustomLevelsScreen::PlayShared)
      .Operation("EditSharedCopy", &CustomLevelsScreen::EditSharedCopy)
      .Operation("CloseOffer", &CustomLevelsScreen::CloseOffer)
      .Operation("ConfirmDelete", &CustomLevelsScreen::ConfirmDelete)
      .Operation("KeepLevel", &CustomLevelsScreen::KeepLevel);
}

void CustomLevelsScreen::Start() {
  _levels = LevelFiles::List();
  // The canvas matches width and height half each: its height in units is the screen's over the
  // geometric mean of both scales.
  const Vector2 screen = World::Current().screenSize;
  // The floors of 1 keep the scale above zero, so a screen without size causes no division by zero
  // below.
  const float scale = std::sqrt(std::max(screen.x, 1.0f) / 1280.0f * std::max(screen.y, 1.0f) / 720.0f);
  const float units = screen.y / scale;
  // With the defaults, 1280 by 720 gives 720 units and (720 - 300) / 116 = 3.6, so 3 rows; 720 by
  // 1280 gives 1280 units and 8 rows. A very low screen still gets one.
  _perPage = std::max(1, int((units - reservedUnits) / rowStep));
  // Comes before the offer, since it would overwrite the line that says why a shared level was
  // refused.
  ShowPage();
  TakeSharedOffer();
}

void CustomLevelsScreen::TakeSharedOffer() {
  // Both panels are closed before the early return, so they stay hidden when no level was shared,
  // whatever the scene file set.
  if (GameObject* panel = offer.Get()) panel->SetActive(false);
  if (GameObject* panel = deleteConfirm.Get()) panel->SetActive(false);
  std::string text, source, why;
  if (!CustomLevels::TakeOffer(text, source)) return;
  _offered = SharedLevelFormat::Import(text, source, why);
  if (!_offered) {
    Say("This shared level cannot be opened: " + why);
    PageAddress::Tell("shared", "refused: " + why);
    return;
  }
  if (Text* title = offerTitle.Get()) title->SetText("\"" + _offered->name + "\", a proven level");
  if (GameObject* panel = offer.Get()) panel->SetActive(true);
  PageAddress::Tell("shared", "offered: " + _offered->name);
}

void CustomLevelsScreen::Say(const std::string& line) {
  if (Text* t = status.Get()) t->SetText(line);
}

void CustomLevelsScreen::PlayShared() {
  std::string why;
  if (_offered && !CustomLevels::PlayShared(*_offered, why)) Say(why);
}

void CustomLevelsScreen::EditSharedCopy() {
  if (_offered) CustomLevels::EditCopy(*_offered);
}

void CustomLevelsScreen::CloseOffer() {
  // With the offer gone, PlayShared and EditSharedCopy do nothing.
  _offered.reset();
  if (GameObject* panel = offer.Get()) panel->SetActive(false);
}

void CustomLevelsScreen::AskDelete(const LevelEntry& level) {
  _deleting = level;
  if (Text* title = deleteTitle.Get()) title->SetText("\"" + level.name + "\" and its stars go for good");
  if (GameObject* panel = deleteConfirm.Get()) panel->SetActive(true);
}

void CustomLevelsScreen::ConfirmDelete() {
  if (GameObject* panel = deleteConfirm.Get()) panel->SetActive(false);
  if (_deleting.stem.empty()) return;
  // Clearing the held entry first makes a second press end at the empty-stem check.
  const LevelEntry gone = std::exchange(_deleting, LevelEntry{});
  std::string why;
  const bool removed = LevelFiles::Remove(gone.stem, why);
  CustomLevels::ForgetStars(gone.stem);
  _levels = LevelFiles::List();
  ShowPage();
  Say(removed ? "Deleted \"" + gone.name + "\"" : why);
}

void CustomLevelsScreen::KeepLevel() {
  _deleting = LevelEntry{};
  if (GameObject* panel = deleteConfirm.Get()) panel->SetActive(false);
}

void CustomLevelsScreen::ShareRow(const std::string& stem) {
  std::string said;
  CustomLevels::Share(stem, said);
  Say(said);
}

void CustomLevelsScreen::ShowPage() {
  World& world = World::Current();
  // Rows are rebuilt from scratch. No row's own key leads back here, so _clicks is not cleared
  // while one of its callbacks runs.
  for (auto& h : _rowObjects)
    if (GameObject* o = h.Get()) world.DestroyImmediate(o);
  _rowObjects.clear();
  _clicks.clear();
  // Rounds up: 7 levels at 3 a page make (7 + 2) / 3 = 3 pages. An empty list still counts as one
  // page.
  const int pages = std::max(1, int((_levels.size() + _perPage - 1) / _perPage));
  // Holds the unchecked step of NextPage in range, and moves back a page when a deletion empties
  // the last one.
  _page = std::clamp(_page, 0, pages - 1);
  if (GameObject* none = empty.Get()) none->SetActive(_levels.empty());
  for (GameObject* key : {previous.Get(), next.Get()})
    if (key) key->SetActive(pages > 1);
  if (Text* line = status.Get())
    line->SetText(_levels.empty() ? "" : "Tap a level to play it" + (pages == 1 ? std::string()
                                                    : ", page " + std::to_string(_page + 1) + " of " + std::to_string(pages)));
  RectTransform* container = rows.Get();
  if (!container) return;
  GameObject* parent = container->gameObject();
  for (int i = 0; i < _perPage; ++i) {
    // On the second page of 3 rows, i = 1 gives 1 * 3 + 1 = 4, the fifth level; the last page may
    // stop short.
    const size_t n = size_t(_page * _perPage + i);
    if (n >= _levels.size()) break;
    const LevelEntry& level = _levels[n];
    GameObject* row = Child(parent, "Level:" + level.stem, {0.5f, 1}, {0, -rowStep * float(i)}, {kRowWidth, kRowHeight}, {0.5f, 1});
    Image* back = Fill(row, kRow, 22, true);
    Button* play = row->AddComponent<Button>();
    play->targetGraphic = Handle<Graphic>(back);
    // The callbacks outlive level, a reference into _levels, so they capture a copy.
    const std::string stem = level.stem;
    _clicks.push_back(play->onClick.Connect([this, stem] { PlayRow(stem); }));

    GameObject* picture = Child(row, "Thumbnail", {0, 0.5f}, {8, 0}, {160, 90}, {0, 0.5f});
    Image* thumb = Fill(picture, level.thumbnail.empty() ? Color{0.3f, 0.34f, 0.46f, 1} : kWhite, 10, false);
    thumb->sprite = level.thumbnail;
    if (level.thumbnail.empty()) Label(Child(picture, "NoPicture", {0.5f, 0.5f}, {0, 0}, {150, 80}, {0.5f, 0.5f}), "no picture", 20, kQuiet, "MiddleCenter");

    Label(Child(row, "Name", {0, 1}, {184, -8}, {156, 44}, {0, 1}), level.name, 26, kWhite, "MiddleLeft");
    const int stars = CustomLevels::StarsOf(level.stem);
    // Three places are drawn whatever the result: 2 stars give two filled and one slot, at x 184,
    // 224 and 264.
    for (int s = 0; s < 3; ++s) {
      GameObject* star = Child(row, "Star", {0, 0}, {184 + 40.0f * float(s), 10}, {38, 38}, {0, 0});
      Fill(star, kWhite, 0, false)->sprite = s < stars ? "ui/star.png" : "ui/star-slot.png";
    }
    // A proven level has its Share key; in its place the others say why they have none.
    const float shareRight = 16 + kKey;
    if (!level.proven)
      Label(Child(row, "Proof", {1, 0.5f}, {-shareRight, 0}, {kKey, 72}, {1, 0.5f}), "not\nproven", 20, kQuiet, "MiddleCenter");
    // right is the distance from the row's right edge to the key's, so the keys are laid out from
    // right to left.
    auto key = [&](const char* name, const char* words, float right, float width, float font, Color colour,
                   std::function<void()> click) {
      GameObject* o = Child(row, name, {1, 0.5f}, {-right, 0}, {width, 72}, {1, 0.5f});
      Button* b = o->AddComponent<Button>();
      b->targetGraphic = Handle<Graphic>(Fill(o, colour, 18, true));
      _clicks.push_back(b->onClick.Connect(std::move(click)));
      Label(Child(o, "Label", {0.5f, 0.5f}, {0, 0}, {width, 72}, {0.5f, 0.5f}), words, font, kWhite, "MiddleCenter");
    };
    key("Edit", "Edit", 8, kKey, 26, kEdit, [this, stem] { EditRow(stem); });
    if (level.proven) key("Share", "Share", shareRight, kKey, 26, Color{0.93f, 0.5f, 0.18f, 1}, [this, stem] { ShareRow(stem); });
    // Its right edge lies 108 + 92 + 8 = 208 units in, and at 84 wide it reaches 292, which is 348
    // from the row's left. The name box ends at 340, so only 8 units are left between them.
    key("Delete", "Delete", shareRight + kKey + 8, 84, 22, Color{0.62f, 0.2f, 0.24f, 1}, [this, level] { AskDelete(level); });
    _rowObjects.push_back(Handle<GameObject>(row));
  }
}

void CustomLevelsScreen::PlayRow(const std::string& stem) {
  std::string why;
  // On success the scene is about to change, so only a failure needs a line.
  if (!CustomLevels::Play(stem, why))
    if (Text* line = status.Get()) line->SetText(why);
}

void CustomLevelsScreen::EditRow(const std::string& stem) {
  std::string why;
  if (!CustomLevels::Edit(stem, why))
    if (Text* line = status.Get()) line->SetText(why);
}

void CustomLevelsScreen::NewLevel() { CustomLevels::NewLevel(); }
void CustomLevelsScreen::BackToCampaign() { CustomLevels::BackToCampaign(); }

void CustomLevelsScreen::NextPage() {
  ++_page;
  ShowPage();
}

void CustomLevelsScreen::PreviousPage() {
  // May reach -1 for a moment; ShowPage brings it back to 0 before it is used as an index.
  --_page;
  ShowPage();
}
