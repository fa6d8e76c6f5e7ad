// A view handed between the editor and its host: built on demand under a parent widget.
#pragma once

#include <functional>

class QWidget;

// Answers a new widget owned by the parent, or nullptr for an empty box.
using MvViewBuilder = std::function<QWidget *(QWidget *parent)>;
