#pragma once
// Nodes of the defaults catalogue whose contents this edition does not use:
// built with their names, display names and places only (no rows of their
// own), they keep their position and their storage paths, and a file's
// values for them are not read.
#include "defaults/defaults_tree.h"

// A node of the catalogue without rows of its own: its name when the key is
// empty, and its display name.
#define ZOREZA_CATALOGUE_NODE(Class, Base, Name, Label)                                    \
  class Class : public Base {                                                             \
   public:                                                                                \
    explicit Class(CDefaultContainer* parent = nullptr, const WText& key = {}) : Base(parent, key) { \
      labelId = Label;                                                                    \
    }                                                                                     \
    WText GetName() const override { return key.empty() ? WText(Name) : key; }            \
  };
