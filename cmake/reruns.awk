# Reads CTest's output and prints the name of each test that failed and then passed on a rerun, one to a line. A
# test is known by its number; its name is all that stands between "Test #N: " and the dots of its result, as the
# names of parameterized tests hold spaces, quotes, brackets and "  # GetParam() = ...".
match($0, /Test +#[0-9]+: /) {
    number = substr($0, RSTART, RLENGTH)
    gsub(/[^0-9]/, "", number)
    rest = substr($0, RSTART + RLENGTH)
    if (rest ~ / *\.* *\*\*\*[A-Z]/) failed[number] = 1
    else if (rest ~ / +Passed +[0-9.]+ sec/) passed[number] = 1
    else next
    sub(/ *\.* *(\*\*\*[A-Z].*|Passed +[0-9.]+ sec.*)$/, "", rest)
    name[number] = rest
}
END {
    for (number in failed)
        if (number in passed) print name[number]
}
