#include "sales/OkButton.h"

#include "shell/Form1.h"

#include <QPushButton>

namespace sales {

OkButton::OkButton(shell::Form1 &form)
    : m_form(form)
{
    connect(m_form.Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void OkButton::Command2_Click()
{
    m_form.Command2->setEnabled(false);
}

} // namespace sales
