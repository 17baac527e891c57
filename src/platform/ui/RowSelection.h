// Widgets whose rows the user chooses among (the wheels, the song list, the
// photo grid). Scripts choose a row through this as the user's touch would:
// `select <view-name> <row>`.
#pragma once

namespace zvp {

class UserRowSelection {
public:
    virtual ~UserRowSelection() = default;
    // Rows 0 .. count - 1 can be chosen.
    virtual int selectableRowCount() const = 0;
    // Chooses row as the user would, with everything the user's choice does.
    virtual void userSelectRow(int row) = 0;
};

}  // namespace zvp
