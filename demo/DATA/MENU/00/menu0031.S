<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<arbdiag numfich=menu0031>
<cel>
<result poslig=1 poscol=1>
<exec>
<lecturedef>
<typelecturedef>METHODE</typelecturedef>
<def typedef="21" caract="A">
<par>
<phrase code=970101>
</phrase>
<phrase code=970103>
</phrase>
</par>
</def>
<def typedef="22" caract="B">
<par>
<phrase code=970102>
<param>12 V</param>
</phrase>
</par>
</def>
</lecturedef>
</exec>
</result>
</cel>
</arbdiag>
