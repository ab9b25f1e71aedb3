/*
 * Gives each object a unique id and a lifeline its destructor nulls.
 */
#include "engine/Object.h"

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : _lifeline(std::make_shared<Lifeline>()), _instanceId(g_nextInstanceId++) {
  _lifeline->target = this;
}

Object::~Object() { _lifeline->target = nullptr; }
