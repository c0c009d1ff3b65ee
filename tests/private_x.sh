# Sourced by the scripts that need an X server of their own (the tests, the
# reference pictures, the benchmarks): start_private_x starts Xvfb on a free
# display number, exports DISPLAY and leaves the server's pid in xvfb_pid.
start_private_x() {
    local fifo number
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # -noreset: a server that resets when its last client leaves refuses the
    # next one for a moment, and test programs come and go all the time.
    Xvfb -displayfd 5 -noreset -screen 0 1024x768x24 -nolisten tcp 5>"$fifo" 2>/dev/null &
    xvfb_pid=$!
    read -r number <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$number"
}
