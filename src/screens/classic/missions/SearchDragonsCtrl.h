#pragma once

/// The treasure hunt's data.
class SearchDragonsCtrl {
public:
    static SearchDragonsCtrl* getInstance();

    /// Notes a variable for the report at the end of the stage.
    void addVariableNum(int variable, int value);
};
