<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<arbdiag numfich=more0001>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=950020>
</phrase>
</par>
</debut>
<result poslig=2 poscol=1>
<par>
<phrase code=11833>
</phrase>
</par>
</result>
</cel>
