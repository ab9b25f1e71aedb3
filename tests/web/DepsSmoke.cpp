// Links the browser build's four libraries and does one real thing with each, so a broken or
// mismatched build fails here (exit code 1) before the game is built on top of it.
#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAIL: %s\n", what);
    ++failures;
  }
}

void checkSdl() {
  SDL_version linked;
  SDL_GetVersion(&linked);
  std::printf("SDL2 %d.%d.%d\n", linked.major, linked.minor, linked.patch);
  check(linked.major == SDL_MAJOR_VERSION && linked.minor == SDL_MINOR_VERSION, "SDL2 headers and library agree");
  check(SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0, "SDL_Init of timer and events");
  SDL_Quit();
}

// A ball dropped on a plane must come to rest on it; a library built with other precision or
// broken maths lets it sink, explode or never move.
void checkBullet() {
  std::printf("Bullet %d\n", btGetVersion());
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -10, 0));
  btStaticPlaneShape planeShape(btVector3(0, 1, 0), 0);
  btRigidBody plane(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &planeShape));
  world.addRigidBody(&plane);
  btSphereShape ballShape(0.5f);
  btVector3 inertia;
  ballShape.calculateLocalInertia(1, inertia);
  btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
  btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1, &motion, &ballShape, inertia));
  world.addRigidBody(&ball);
  for (int i = 0; i < 240; ++i) world.stepSimulation(1.0f / 60, 1, 1.0f / 60);
  const btScalar y = ball.getCenterOfMassPosition().y();
  std::printf("Bullet ball rests at y %.3f\n", double(y));
  check(std::fabs(y - 0.5f) < 0.05f, "Bullet ball rests on the plane");
  world.removeRigidBody(&ball);
  world.removeRigidBody(&plane);
}

void checkSqlite() {
  std::printf("SQLite %s\n", sqlite3_libversion());
  check(std::strcmp(sqlite3_libversion(), SQLITE_VERSION) == 0, "SQLite header and library agree");
  sqlite3* db = nullptr;
  check(sqlite3_open(":memory:", &db) == SQLITE_OK, "SQLite opens a memory database");
  check(sqlite3_exec(db, "CREATE TABLE t(k TEXT PRIMARY KEY, v TEXT); INSERT INTO t VALUES('Data', '{\"a\":1}');",
                     nullptr, nullptr, nullptr) == SQLITE_OK,
        "SQLite creates and fills a table");
  sqlite3_stmt* st = nullptr;
  check(sqlite3_prepare_v2(db, "SELECT json_extract(v, '$.a') FROM t WHERE k = 'Data'", -1, &st, nullptr) == SQLITE_OK,
        "SQLite prepares a JSON query");
  check(st && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1, "SQLite reads the row back");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Headless frames: the font atlas is built and a text widget turns into vertices.
void checkImgui() {
  std::printf("Dear ImGui %s\n", ImGui::GetVersion());
  check(IMGUI_CHECKVERSION(), "ImGui header and library agree");
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(360, 640);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  check(pixels && w > 0 && h > 0, "ImGui builds its font atlas");
  // A new window sizes itself on its first frame and is drawn from the second.
  for (int frame = 0; frame < 2; ++frame) {
    ImGui::NewFrame();
    ImGui::Begin("smoke");
    ImGui::Text("Holeway");
    ImGui::End();
    ImGui::Render();
  }
  check(ImGui::GetDrawData()->TotalVtxCount > 0, "ImGui turns a text into vertices");
  ImGui::DestroyContext();
  // The backends need a window and a WebGL context; linking them proves they were built.
  volatile const void* backends[] = {reinterpret_cast<const void*>(&ImGui_ImplSDL2_InitForOpenGL),
                                     reinterpret_cast<const void*>(&ImGui_ImplOpenGL3_Init)};
  check(backends[0] && backends[1], "ImGui SDL2 and OpenGL ES 3 backends link");
}

}  // namespace

int main() {
  checkSdl();
  checkBullet();
  checkSqlite();
  checkImgui();
  std::printf(failures ? "smoke: %d failed\n" : "smoke: all libraries work\n", failures);
  return failures ? 1 : 0;
}
