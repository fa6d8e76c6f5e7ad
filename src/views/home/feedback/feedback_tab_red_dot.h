// The unread-replies badge at the top end of the threads tab's title.
#pragma once

#include "views/home/index/home_nav_red_dot.h"

class FeedbackTabRedDot : public HomeNavRedDot {
    Q_OBJECT
public:
    FeedbackTabRedDot(QWidget *tab, EventBus &bus, QWidget *parent = nullptr)
        : HomeNavRedDot(tab, bus, parent, Spot::topEnd)
    {
    }
};
