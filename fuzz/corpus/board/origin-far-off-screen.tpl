4 3 1e30 200
150 7 2 "Template\Reward.obj" "Resource\reward.pic" "Resource\cell.pic"
-1 -1 -1 -1
-1 1 0 -1
-1 -1 -1 -1
