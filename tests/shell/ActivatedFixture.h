#pragma once

#include "StartupFixture.h"

// A started program: the load and the first activation run, with the please-wait pause shortened.
class ActivatedFixture : public StartupFixture
{
public:
    ActivatedFixture();
    ~ActivatedFixture() override;

    // A new window (a new start of the program in the same home), loaded and activated.
    window::Form1 &start();

private:
    double m_savedScale;
};
