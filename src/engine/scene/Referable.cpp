/*
 * Enters each object in the handle table on construction, removes it on destruction.
 */
#include "engine/scene/Referable.h"

namespace ct {

Referable::Referable() : id_(Table().Add(this)) {}

Referable::~Referable() { Table().Remove(id_); }

}  // namespace ct
